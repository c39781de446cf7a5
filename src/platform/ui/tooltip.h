#pragma once

#include "platform/async/timer.h"
#include "platform/ui/themed.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform::ui {

class Label;

// The handle a view keeps to show or hide a tooltip from code. Requests go
// to the request handler when one is set (a view that decides itself when
// its tooltip shows), else straight to the tooltip.
class TooltipController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Requests.
    void show() { request(true); }
    void hide() { request(false); }
    void toggle() { request(!open_); }
    // Shows or hides now, bypassing the request handler.
    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const { return open_; }
    void setRequestHandler(std::function<void(bool show)> handler) { handler_ = std::move(handler); }

signals:
    void openChanged(bool open);

private:
    void request(bool show);

    bool open_ = false;
    std::function<void(bool)> handler_;
};

enum class TooltipPlacement { above, below };

// A short text in a small bubble next to a target widget, in the target's
// overlay layer. By default it shows once the mouse has rested on the target
// for the show delay or on a long press, and hides when the mouse leaves, a
// press starts or 1.5 s after a long press ends; either trigger can be
// turned off, and the controller shows and hides it from code. A press
// anywhere else in the program hides a shown bubble.
class Tooltip : public QObject {
    Q_OBJECT

public:
    Tooltip(QWidget* target, const QString& text);
    ~Tooltip() override;

    void setText(const QString& text);
    [[nodiscard]] const QString& text() const { return text_; }
    void setPlacement(TooltipPlacement placement);
    // Between the target's edge and the bubble.
    void setGap(int gap);
    void setHoverEnabled(bool enabled) { hoverEnabled_ = enabled; }
    void setLongPressEnabled(bool enabled) { longPressEnabled_ = enabled; }
    void setShowDelay(milliseconds delay) { showDelay_ = delay; }

    [[nodiscard]] TooltipController* controller() const { return controller_; }
    [[nodiscard]] bool isVisible() const;
    // The bubble, while it exists (for tests and placement checks).
    [[nodiscard]] QWidget* bubble() const { return bubble_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(bool open);
    void place();
    void watchPressesElsewhere(bool watch);

    QPointer<QWidget> target_;
    QString text_;
    TooltipPlacement placement_ = TooltipPlacement::above;
    int gap_ = 6;
    bool hoverEnabled_ = true;
    bool longPressEnabled_ = true;
    milliseconds showDelay_{500};
    TooltipController* controller_;
    QPointer<QWidget> bubble_;
    Label* label_ = nullptr;
    async::OneShotTimer delay_;
    bool longPressing_ = false;
    bool watchingPresses_ = false;
};

}  // namespace platform::ui
