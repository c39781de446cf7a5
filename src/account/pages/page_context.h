#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace account::pages {

// What the account pages' actions may do to the view that started them.
// Actions test isShown() after every wait, so a page closed during a call
// shows nothing and navigates nowhere.
class PageContext {
public:
    virtual ~PageContext() = default;

    [[nodiscard]] virtual bool isShown() const = 0;
    virtual void toast(const QString& title, const QString& description = {}) = 0;
    // Replaces the current location of the router.
    virtual void go(const QString& location) = 0;
    virtual void push(const QString& location) = 0;
    // Closes the route the view sits in (a dialog or sheet first, else the
    // router's page); true when one closed.
    virtual bool pop() = 0;
    // The widget dialogs open over; null without a view.
    [[nodiscard]] virtual QWidget* view() const { return nullptr; }
};

// The context of a widget: shown while the widget lives, toasts through the
// toaster around it, navigates the router around it.
class WidgetPageContext final : public PageContext {
public:
    explicit WidgetPageContext(QWidget* widget) : widget_(widget) {}

    [[nodiscard]] bool isShown() const override { return !widget_.isNull(); }
    void toast(const QString& title, const QString& description = {}) override;
    void go(const QString& location) override;
    void push(const QString& location) override;
    bool pop() override;
    [[nodiscard]] QWidget* view() const override { return widget_; }

private:
    QPointer<QWidget> widget_;
};

}  // namespace account::pages
