#pragma once

#include "platform/async/timer.h"
#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QWidget>

class QGraphicsOpacityEffect;

namespace platform::ui {

class Label;

// The host of plain text toasts that pages show outside the kit's toaster: one
// short text at a time in a pill in the middle of the host, fading in and
// out over 250 ms. A new text replaces the one shown. The page is its child
// and fills it.
class TextToastHost : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit TextToastHost(QWidget* parent = nullptr);
    ~TextToastHost() override;

    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return child_; }

    // The nearest host around `widget`, or nullptr.
    [[nodiscard]] static TextToastHost* of(const QWidget* widget);

    void showText(const QString& text, milliseconds duration = milliseconds(2000));
    [[nodiscard]] bool isShowing() const;
    [[nodiscard]] QString currentText() const;
    // The pill (hidden while nothing shows).
    [[nodiscard]] QWidget* pill() const { return pill_; }
    [[nodiscard]] static constexpr milliseconds animationDuration() { return milliseconds(250); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* child_ = nullptr;
    QWidget* pill_;
    Label* label_;
    QGraphicsOpacityEffect* fade_;
    Animation presence_;
    async::OneShotTimer timeout_;
    bool showing_ = false;
};

}  // namespace platform::ui
