#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace platform::ui {
class Dialog;
}

namespace content::tables {

// The views both table dialogs are assembled from. They hold no table
// logic: they show what the dialogs hand them.

// A muted italic note keyed `key` ("表格较宽，可横向滚动", notices).
[[nodiscard]] QLabel* tableMutedNote(const QString& text, const QString& key, QWidget* parent = nullptr);

// "单元格" and its items in a row sized to its content.
[[nodiscard]] QWidget* tableEditToolbarGroup(const QString& label, const QString& key, const std::vector<QWidget*>& items);

// The groups in one line that scrolls sideways ("table-edit-toolbar"); below
// a width of 480 the hint "工具条可横滑" follows under it.
class TableEditToolbarStrip : public QWidget {
public:
    explicit TableEditToolbarStrip(const std::vector<QWidget*>& groups, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitLine();

    QScrollArea* scroll_;
    QLabel* hint_;
};

// The canvas under the header: "表格较宽，可横向滚动" above more than 5
// columns, then the content in a view that scrolls sideways
// ("table-edit-horizontal-scroll") inside a box at least as high as the
// canvas ("table-edit-scroll-canvas") that scrolls vertically
// ("table-edit-vertical-scroll"). The scroll positions stay while the
// content changes.
class TableEditScrollCanvas : public QWidget {
public:
    TableEditScrollCanvas(QWidget* content, QWidget* parent = nullptr);
    void setColumnCount(int columns);
    // Told the width the content has once the canvas is laid out (a
    // vertical scroll bar takes its share): the content is built for it.
    void setOnWidthChanged(std::function<void(double width)> onWidthChanged) { onWidthChanged_ = std::move(onWidthChanged); }
    [[nodiscard]] QScrollArea* horizontalScroll() const { return horizontal_; }
    [[nodiscard]] QScrollArea* verticalScroll() const { return vertical_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitContent();

    QLabel* wideHint_;
    std::function<void(double)> onWidthChanged_;
    QScrollArea* vertical_;
    QScrollArea* horizontal_;
    QWidget* content_;
};

// The surface: the header (caption field, structure error, content notice,
// toolbar strip, style notice) scrolling in a box at most 0.45 × the height
// and never above 240, then the canvas filling the rest, all in a rounded
// box ("table-edit-surface").
class TableEditSurface : public QWidget {
public:
    struct Parts {
        QWidget* caption = nullptr;
        QLabel* structureError = nullptr;  // hidden while there is none
        QWidget* contentNotice = nullptr;
        QWidget* toolbar = nullptr;
        QWidget* styleNotice = nullptr;
        QWidget* canvas = nullptr;
    };
    TableEditSurface(Parts parts, QSize size, QWidget* parent = nullptr);
    [[nodiscard]] QScrollArea* header() const { return header_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QScrollArea* header_;
};

// The dialog's frame: the title line with `titleAction` after a gap of 12,
// the surface as the body, and "保存" (primary) and "取消" (outline, closes
// with cancelled). The save button is returned.
QWidget* frameTableDialog(platform::ui::Dialog& dialog, QWidget* titleAction, QWidget* surface, int width,
                          std::function<void()> onSave);

}  // namespace content::tables
