#pragma once

#include "account/pages/me_page_services.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class ListTile;
}

namespace app::dialogs {
class PageContext;
}

namespace account::pages {

// The account menu of a signed-in user, in a sheet from the left edge. It
// keeps the context it was opened from for toasts that outlive the sheet.
class MePage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    MePage(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> toastContext, QWidget* parent = nullptr);

    // The entry titled `title`, or null when the page does not show it.
    [[nodiscard]] platform::ui::ListTile* entry(const QString& title) const;
    [[nodiscard]] QSize sizeHint() const override { return {360, 720}; }

private:
    void rebuild();
    QCoro::Task<> loadBalance();
    QCoro::Task<> loadInviteStatus();
    // Closes the sheet, then pushes `path` on the router.
    void closeSheetAndPush(const QString& path);

    platform::state::Container& container_;
    std::shared_ptr<app::dialogs::PageContext> toastContext_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QWidget* content_ = nullptr;
    bool isAuthor_ = false;
    bool balanceLoading_ = false;
    std::optional<AuthorBalanceView> balance_;
    bool canBindInvite_ = false;
};

// Opens the "me" page in the kit's left sheet over `caller`, whose context
// receives the toasts that outlive the sheet; ends when the sheet closes.
QCoro::Task<> showMePage(QWidget* caller, platform::state::Container& container);

}  // namespace account::pages
