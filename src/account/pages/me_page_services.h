#pragma once

#include "app/shared_views/small_shared_views.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

namespace account::pages {

// An author's balance as the "me" page shows it.
struct AuthorBalanceView {
    QString balance;
    QString commercialBalance;
    QString promotionalBalance;
};

// What the "me" page shows of the balance, payment and invitation part of
// the program, which comes later and registers these at start-up. A slot
// left empty shows what the page shows for none: no balance, no "填写邀请码",
// and an entry that says its function comes later.
struct MePageServices {
    // The author's balance, or none.
    std::function<QCoro::Task<std::optional<AuthorBalanceView>>(platform::state::Container&)> authorBalance;
    // True when a payment went through (the balance is then read again).
    std::function<QCoro::Task<bool>(QWidget* context)> showRechargeDialog;
    // Whether the author may still bind an invite code.
    std::function<QCoro::Task<bool>(platform::state::Container&)> canBindInvite;
    std::function<QCoro::Task<>(QWidget* context)> showInviteCodeBindDialog;
};

// Replaces every member (tests start from a known set).
void registerMePageServices(MePageServices services);
// One group of members each, so that the balance and the invitations,
// which come from different libraries, never clear each other's.
void registerMePageBalanceServices(decltype(MePageServices::authorBalance) authorBalance,
                                   decltype(MePageServices::showRechargeDialog) showRechargeDialog);
void registerMePageInviteServices(decltype(MePageServices::canBindInvite) canBindInvite,
                                  decltype(MePageServices::showInviteCodeBindDialog) showInviteCodeBindDialog);
[[nodiscard]] const MePageServices& mePageServices();

// One optional entry of the me page that a later library fills (the
// operators' console): a tile for the page's last group, which shows itself
// only for whom it is meant, given how to close the sheet and go to a path.
using MePageExtraEntry =
    std::function<QWidget*(platform::state::Container&, std::function<void(const QString& path)> closeSheetAndGo)>;
void registerMePageExtraEntry(MePageExtraEntry entry);
[[nodiscard]] const MePageExtraEntry& mePageExtraEntry();

using app::shared_views::kComesLaterText;

}  // namespace account::pages
