#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace admin {

// The console's frame and its only gate. It asks `adminStatusProvider` and
// shows, by its state: the loading skeleton, the load failure with "重试",
// "无管理员权限", or, for an operator only, the routed page inside the
// console scaffold. The routed page stays hidden (and console pages start
// their calls only when first shown) until the server says operator, so a
// visitor's only call is the status question.
class AdminShell : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    AdminShell(platform::state::Container& container, QWidget* page, bool showHeader, QWidget* parent = nullptr);

    // The router says so when the page on top changes: the crash detail
    // draws its own header.
    void setShowHeader(bool showHeader);

private:
    enum class View { none, loading, failed, noPermission, console };

    void update();
    void show(View view, QWidget* body);
    void showConsole();
    void dropCurrentView();
    void goAfterFrame(QString location);

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> page_;
    QPointer<QWidget> header_;
    QPointer<QWidget> body_;
    View view_ = View::none;
    bool showHeader_ = true;
};

}  // namespace admin
