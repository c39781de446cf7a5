#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QWidget;

namespace platform::router {

class Router;

// Makes the router page that `view` sits in refuse back gestures
// (Router::maybePop) while enabled, calling `onRefused` for each refused
// attempt. A page's widget is built before the page host takes it in, so
// the guard binds to its page when the view is first shown; it lets go of
// the page when disabled or destroyed.
class PagePopGuard : public QObject {
    Q_OBJECT

public:
    PagePopGuard(QWidget* view, std::function<void()> onRefused);
    ~PagePopGuard() override;

    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    // Whether the guard has found its page and holds it.
    [[nodiscard]] bool isBound() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind();
    void release();

    QPointer<QWidget> view_;
    std::function<void()> onRefused_;
    bool enabled_ = true;
    QPointer<Router> router_;
    std::uint64_t pageKey_ = 0;
};

}  // namespace platform::router
