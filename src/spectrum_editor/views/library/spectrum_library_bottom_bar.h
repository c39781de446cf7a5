#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

namespace spectrum_editor::views::library {

// An icon in a tappable area with the label as its accessible name (and,
// when asked, its tooltip); disabled and faded without an action.
class BottomToolbarIconButton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Options {
        QString key;
        std::function<void()> action;
        QString label;
        bool showTooltip = true;
        QString icon;
        qreal iconSize = 18;
        // Flipped in right-to-left layouts (arrows).
        bool mirrored = false;
    };
    explicit BottomToolbarIconButton(Options options, QWidget* parent = nullptr);

    [[nodiscard]] bool hasAction() const { return static_cast<bool>(options_.action); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Options options_;
    bool pressed_ = false;
};

inline constexpr auto kAddSpectrumText = "新增题谱";

// The "新增题谱" plus of the bar and of the library's empty state.
[[nodiscard]] BottomToolbarIconButton* makeAddSpectrumButton(const QString& key, std::function<void()> action,
                                                             bool showTooltip);

// The first page of the window of seven dots that the current page shows.
[[nodiscard]] int pageDotWindowStart(int currentIndex, int pageCount);

// One dot per page, or a window of seven with overflow dots beside it.
class SpectrumPageDots : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SpectrumPageDots(int currentIndex, int pageCount, std::function<void(int)> jump, QWidget* parent = nullptr);
};

struct SpectrumLibraryBarActions {
    std::function<void(int)> jump;
    std::function<void()> manageOrder;  // only with two spectra or more
    std::function<void()> add;
    std::function<void()> previous;  // only above the first page
    std::function<void()> next;      // only below the last page
};

// Under the pager: previous, the dots, add, next, and the page indicator
// with the order entry.
class SpectrumLibraryBottomBar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SpectrumLibraryBottomBar(int currentIndex, int pageCount, SpectrumLibraryBarActions actions,
                             QWidget* parent = nullptr);
};

}  // namespace spectrum_editor::views::library
