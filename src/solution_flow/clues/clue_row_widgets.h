#pragma once

#include "platform/ui/label.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>
#include <optional>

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
    // Off: drawn and left alone, a tap does nothing.
    void setTapEnabled(bool enabled);
    [[nodiscard]] bool tapEnabled() const { return tapEnabled_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool pressed_ = false;
    bool tapEnabled_ = true;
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
