#pragma once

#include "platform/ui/label.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
class Animation;
}

// The small pieces of the clue lists: a row that reacts to a tap and to
// Enter with its hover and press fill, and a painted icon.
namespace solution_flow::clues {

class ClueTapRow : public platform::ui::Themed<QWidget> {
public:
    explicit ClueTapRow(QWidget* parent = nullptr);

    std::function<void()> onTap;
    // Alphas of the secondary colour while hovered and pressed.
    double hoverAlpha = 0.35;
    double pressAlpha = 0.35;
    // A fill of the primary colour when no pointer is on the row.
    std::optional<double> focusedAlpha;
    // The 3-px primary bar at the left edge of the focused row.
    bool activeBar = false;
    int radius = 6;
    // The fill moves to each new state (hover, press, release) over this
    // many milliseconds; 0 changes it at once.
    int fillMillis = 0;
    // Off: drawn and left alone, a tap does nothing.
    void setTapEnabled(bool enabled);
    // A jump landed on this row: a stronger primary fill until cleared.
    void setFlashed(bool flashed);
    [[nodiscard]] bool flashed() const { return flashed_; }
    [[nodiscard]] bool tapEnabled() const { return tapEnabled_; }
    // The fill of the row's state, and the one drawn now (between the last
    // and this one while it moves).
    [[nodiscard]] QColor stateFill() const;
    [[nodiscard]] QColor shownFill() const;
    ~ClueTapRow() override;

    static constexpr double kFlashAlpha = 0.22;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Starts the fill's move to the state's fill.
    void followState();
    [[nodiscard]] QColor movingFill() const;

    bool pressed_ = false;
    bool flashed_ = false;
    bool tapEnabled_ = true;
    std::optional<QColor> from_;
    std::optional<QColor> to_;
    double progress_ = 1;
    std::unique_ptr<platform::ui::Animation> fill_;
};

// An icon of the icon font in one colour role, at an alpha.
class ClueGlyph : public platform::ui::Themed<QWidget> {
public:
    ClueGlyph(QString icon, int size, platform::ui::ColorRole role, double alpha = 1.0, QWidget* parent = nullptr);
    void setIcon(QString icon, bool mirrored = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    int size_;
    platform::ui::ColorRole role_;
    double alpha_;
    bool mirrored_ = false;
};

}  // namespace solution_flow::clues
