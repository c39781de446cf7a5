#pragma once

#include "commerce/invites/invite_code_rules.h"
#include "protocol/models/errors_invites.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app::dialogs {
class PageContext;
}
namespace app::server {
class ServerClient;
}

namespace commerce::invites {

// What the invite code page shows, held for as long as the page is.
struct InviteCodePageState {
    // An operation of the page runs (a refresh, a create or a delete).
    bool loading = false;
    InviteCodes codes;
    bool codesFailed = false;
    models::Ptr<models::InviteStatsResult> stats;
    bool statsFailed = false;
};

// The page's loads and actions over its state. Every step after a call
// checks that the page is still shown; once it is gone nothing more
// happens. The page never edits the codes itself: after a create or a
// delete both lists are loaded again.
class InviteCodePageController : public QObject {
    Q_OBJECT

public:
    // `confirmDelete` asks "删除邀请码" and answers whether "确定" closed it.
    InviteCodePageController(app::server::ServerClient& client, std::shared_ptr<app::dialogs::PageContext> page,
                             std::function<QCoro::Task<bool>()> confirmDelete, QObject* parent = nullptr);

    [[nodiscard]] const InviteCodePageState& state() const { return state_; }
    // Derived from the codes at every call, with the clock's present time.
    [[nodiscard]] std::optional<QString> currentCode() const;
    [[nodiscard]] bool isExpired(const models::AuthorInviteCode& code) const;

    QCoro::Task<> refreshAll();
    // The retries call these directly, without `loading`.
    QCoro::Task<> loadInviteCodes();
    QCoro::Task<> loadStats();
    QCoro::Task<> createInviteCode();
    QCoro::Task<> deleteInviteCode(std::int64_t id);
    QCoro::Task<> copyCurrentCode();
    QCoro::Task<> copySharePitch();
    QCoro::Task<> copyCode(QString code);

signals:
    void changed();

private:
    void setLoading(bool loading);
    // Both lists at once, awaited together.
    QCoro::Task<> loadBoth();
    // One load into its field and its failure flag.
    template <class T>
    QCoro::Task<> loadInto(QCoro::Task<T> call, T InviteCodePageState::*value, bool InviteCodePageState::*failed,
                           QString label);
    // A create or a delete: `loading` while it and both loads run, then the toast.
    QCoro::Task<> changeThenReload(QCoro::Task<> change, QString toast, QString label);
    QCoro::Task<> copy(QString text, QString toast);

    app::server::ServerClient& client_;
    std::shared_ptr<app::dialogs::PageContext> page_;
    std::function<QCoro::Task<bool>()> confirmDelete_;
    InviteCodePageState state_;
};

}  // namespace commerce::invites
