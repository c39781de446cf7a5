#include "content/embeds/media_embed_builders.h"

#include "content/toolbar/sized_image_embed_view.h"
#include "platform/richtext/embed_view.h"
#include "platform/ui/theme_lookup.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

namespace rt = platform::richtext;

// What the view of an image embed paints in its place (no editor, no network).
QImage paintedImage(const QString& source) {
    rt::EmbedViewContext context;
    context.embed = rt::Json{{"image", source.toStdString()}};
    context.font = QApplication::font();
    const auto view = content::embeds::ImageEmbedBuilder().build(context);
    const QSizeF size = view->size(400);
    QImage image(size.toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->paint(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Only http(s) addresses load: a source that merely begins with "http" is
// no address and fails like any text that is not an image.
TEST(ImageEmbedBuilder, OnlyRealAddressesLoadFromTheNetwork) {
    const auto failed = paintedImage(QStringLiteral("not an image"));
    const auto loading = paintedImage(QStringLiteral("http://127.0.0.1:9/never.png"));
    ASSERT_NE(failed, loading);
    EXPECT_EQ(paintedImage(QStringLiteral("httpfoo:picture")), failed);
    EXPECT_EQ(paintedImage(QStringLiteral("https-like:x")), failed);
    EXPECT_EQ(paintedImage(QStringLiteral("HTTPS://127.0.0.1:9/never.png")), loading);
}

// The editors draw an image embed as the one sized image view: a failure is
// its "图片加载失败" box of the fallback size, pixel for pixel.
TEST(ImageEmbedBuilder, AFailedImageIsTheSizedImageViewsFailureBox) {
    rt::EmbedViewContext context;
    context.embed = rt::Json{{"image", "not an image"}};
    context.font = QApplication::font();
    const auto view = content::embeds::ImageEmbedBuilder().build(context);
    content::toolbar::SizedImageEmbedView failed(std::nullopt, std::nullopt);
    failed.setFailed();
    EXPECT_EQ(view->size(400), failed.size());
    QImage expected(failed.size().toSize(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    failed.paint(painter, QPointF(0, 0), *platform::ui::themeForPalette(context.palette));
    painter.end();
    EXPECT_EQ(paintedImage(QStringLiteral("not an image")), expected);
}

}  // namespace
