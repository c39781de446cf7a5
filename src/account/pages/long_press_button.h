#pragma once

#include "platform/async/timer.h"
#include "platform/ui/button.h"

namespace account::pages {

// A button that tells a plain press from a press held past the long-press
// time; only a long press runs the action it guards.
class LongPressButton : public platform::ui::Button {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kLongPress{500};

    explicit LongPressButton(const QString& text, platform::ui::ButtonVariant variant, QWidget* parent = nullptr);

signals:
    void shortPressed();
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    platform::async::OneShotTimer hold_;
    bool fired_ = false;
};

}  // namespace account::pages
