#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

namespace platform::ui {
class Button;
class Tooltip;
}  // namespace platform::ui

namespace spectrum_editor::views::library {

inline constexpr auto kFindSpectrumText = "找题谱";

// Opens the search of published spectra on top of the current page. From a
// window 400 wide it shows its label beside the search icon, narrower only
// the icon with the label as its tooltip.
class FindSpectrumButton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit FindSpectrumButton(QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    [[nodiscard]] bool isCompact() const { return compact_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitWindowWidth();
    void setCompact(bool compact);

    platform::ui::Button* button_;
    platform::ui::Tooltip* tooltip_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool compact_ = false;
};

}  // namespace spectrum_editor::views::library
