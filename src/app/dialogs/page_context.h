#pragma once

#include "platform/router/location.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace app::errors {
class AppError;
}

namespace app::dialogs {

// What a controller or a page's action may do to the view
// that started it: show a toast, move on, and ask whether the view is still
// there. Callers test isShown() after every wait and do nothing visible once
// it is false, so a page closed during a call shows nothing and navigates
// nowhere.
class PageContext {
public:
    virtual ~PageContext() = default;

    [[nodiscard]] virtual bool isShown() const = 0;
    // The location the page shows (its "returnTo" is carried on).
    [[nodiscard]] virtual platform::router::Location location() const = 0;
    // The path the page's route matched.
    [[nodiscard]] virtual QString matchedPath() const { return location().path; }
    virtual void toast(const QString& title, const QString& description = {}) = 0;
    // Replaces the current location of the router.
    virtual void go(const QString& location) = 0;
    virtual void push(const QString& location) = 0;
    // Closes the route the view sits in (a dialog or sheet first, else the
    // router's page); true when one closed.
    virtual bool pop() = 0;
    // A dialog with the title, the text (both plain text) and one "知道了";
    // completes when it closes.
    virtual QCoro::Task<> showNotice(QString title, QString text) = 0;
    // An address the program could not open: the message with the address
    // and a way to copy it. A page without a view only shows the message.
    virtual void showUnopenedLink(const QString& message, const QString& address) {
        Q_UNUSED(address);
        toast(message);
    }
    // The widget dialogs open over; null without a view.
    [[nodiscard]] virtual QWidget* view() const { return nullptr; }
    // Runs `callback` once when the page goes away (at once when it is gone).
    virtual void whenGone(std::function<void()> callback) = 0;
};

// Logs the failure with its label and, while the page is shown, toasts the
// message toAppError gives it.
void reportPageError(PageContext& page, std::exception_ptr error, const QString& contextLabel);
// The same for an error that already is an AppError.
void presentPageError(PageContext& page, const app::errors::AppError& error, const QString& contextLabel);

// The context of a widget: shown while the widget lives, toasts through the
// toaster around it, navigates the router of its page — also from inside a
// dialog or sheet, which lie outside the router's pages.
class WidgetPageContext final : public PageContext {
public:
    explicit WidgetPageContext(QWidget* widget) : widget_(widget) {}

    [[nodiscard]] bool isShown() const override { return !widget_.isNull(); }
    [[nodiscard]] platform::router::Location location() const override;
    [[nodiscard]] QString matchedPath() const override;
    void toast(const QString& title, const QString& description = {}) override;
    void go(const QString& location) override;
    void push(const QString& location) override;
    bool pop() override;
    QCoro::Task<> showNotice(QString title, QString text) override;
    void showUnopenedLink(const QString& message, const QString& address) override;
    [[nodiscard]] QWidget* view() const override { return widget_; }
    void whenGone(std::function<void()> callback) override;

private:
    QPointer<QWidget> widget_;
};

}  // namespace app::dialogs
