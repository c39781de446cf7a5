#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace platform::ui {
struct Theme;
}

namespace content::toolbar {

// The image of an image embed whose size comes from its "style", as a
// paintable object for the editors' image handlers: measured from its
// state, painted at a top-left corner.
//
// While loading, a skeleton of the held width and height (80 for one that
// is absent); after a failure, a box of that size in the destructive colour
// with "图片加载失败"; once loaded, the image contained in a box of exactly
// the held size, an absent side following the image's proportions, or at
// its natural size when neither is held. Nothing is retried.
class SizedImageEmbedView {
public:
    static constexpr double kFallbackExtent = 80;
    enum class State { loading, loaded, failed };

    SizedImageEmbedView(std::optional<double> width, std::optional<double> height);

    // A new width or height from the embed: held from now on.
    void setSize(std::optional<double> width, std::optional<double> height);
    void setImage(QImage image);
    void setFailed();

    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] QSizeF size() const;
    // Where the image is drawn inside the box (loaded only).
    [[nodiscard]] QRectF imageRect() const;
    [[nodiscard]] static QString failureText() { return QStringLiteral("图片加载失败"); }

    void paint(QPainter& painter, QPointF topLeft, const platform::ui::Theme& theme) const;

private:
    std::optional<double> width_;
    std::optional<double> height_;
    State state_ = State::loading;
    QImage image_;
};

}  // namespace content::toolbar
