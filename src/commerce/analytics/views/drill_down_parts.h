#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace platform::ui {
class Label;
class PageHeader;
}  // namespace platform::ui

namespace commerce::analytics::views {

// A row that the pointer or Enter presses, with the secondary colour as its
// hover background (corners of radius 8). Without an action it only shows.
class PressableRow : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PressableRow(std::function<void()> onPress, QWidget* parent = nullptr);
    // Presses it as a click would (tests).
    void press();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onPress_;
    bool hovered_ = false;
};

// A box on the secondary colour with corners of radius 12 and 16 of inner
// space; its column holds the content.
class SecondaryBox : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SecondaryBox(QWidget* parent = nullptr);
    [[nodiscard]] QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
};

// A section's heading: semi-bold in the muted foreground colour.
[[nodiscard]] platform::ui::Label* sectionTitle(const QString& text);
// A section's note in place of its content: muted, 16 above and below.
[[nodiscard]] QWidget* sectionMessage(const QString& text);
// Small muted text.
[[nodiscard]] platform::ui::Label* mutedText(const QString& text);
// A node title (stored rich text) on `maxLines` lines, cut with an ellipsis.
[[nodiscard]] QWidget* nodeTitleLine(const QString& storedTitle, int weight = 400, int maxLines = 1);

// A drill-down page's header: the back button and a one-line title.
[[nodiscard]] platform::ui::PageHeader* detailHeader(const QString& title);
// A page whose record lacks what it needs: an empty header over
// "题谱数据异常".
[[nodiscard]] QWidget* brokenDataPage();

}  // namespace commerce::analytics::views
