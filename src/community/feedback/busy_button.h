#pragma once

#include "platform/ui/button.h"

namespace platform::ui {
class ProgressSpinner;
}

namespace community::feedback {

// A button that, while busy, is disabled and shows a small spinner in
// place of its text.
class BusyButton : public platform::ui::Button {
    Q_OBJECT

public:
    explicit BusyButton(const QString& text, platform::ui::ButtonVariant variant = platform::ui::ButtonVariant::primary,
                        QWidget* parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return busy_; }
    [[nodiscard]] platform::ui::ProgressSpinner* spinner() const { return spinner_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString label_;
    bool busy_ = false;
    platform::ui::ProgressSpinner* spinner_;
};

}  // namespace community::feedback
