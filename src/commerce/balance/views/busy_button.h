#pragma once

#include "platform/ui/button.h"

namespace platform::ui {
class ProgressSpinner;
}

namespace commerce::balance {

// A kit button that shows a spinner in place of its label while busy.
class BusyButton : public platform::ui::Button {
    Q_OBJECT

public:
    BusyButton(const QString& text, platform::ui::ButtonVariant variant, QWidget* parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return busy_; }

private:
    QString label_;
    platform::ui::ProgressSpinner* spinner_;
    bool busy_ = false;
};

}  // namespace commerce::balance
