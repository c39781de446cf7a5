#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace app::shared_views {

// A layer of a video's own colours (the black behind the picture, the dark
// veil under its controls), the same in both themes. Painted rather than
// set by a style sheet, which would cut its children off the palette the
// theme delivers.
class VideoLayerFill final : public QWidget {
public:
    explicit VideoLayerFill(QColor fill, QWidget* parent = nullptr) : QWidget(parent), fill_(fill) {}

    [[nodiscard]] QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), fill_); }

private:
    QColor fill_;
};

}  // namespace app::shared_views
