/*
 * Blurs small images in place and compares single pixels, so that the spread, the total weight,
 * the edges and the output format are each pinned down by numbers.
 */
#include "platform/ink/gaussian_blur.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace platform::ink {
namespace {

TEST(GaussianBlur, spreadsASquareSymmetricallyAndKeepsItsWeight) {
    QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The opaque square covers 18 to 22 on both axes and is centred on 20, so columns 17 and 23
    // mirror each other.
    for (int y = 18; y <= 22; ++y)
        for (int x = 18; x <= 22; ++x) image.setPixel(x, y, qRgba(255, 0, 0, 255));
    gaussianBlur(image, 3.0);

    long total = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) total += qAlpha(image.pixel(x, y));
    // The alpha sum starts at 25 * 255 = 6375, and rounding may move it by 3 percent, about 191.
    EXPECT_NEAR(total, 25 * 255, 25 * 255 * 0.03);
    EXPECT_EQ(qAlpha(image.pixel(17, 20)), qAlpha(image.pixel(23, 20)));
    EXPECT_EQ(qAlpha(image.pixel(20, 17)), qAlpha(image.pixel(20, 23)));
    EXPECT_GT(qAlpha(image.pixel(20, 20)), qAlpha(image.pixel(23, 20)));
    // Nothing reaches past three sigma.
    EXPECT_EQ(qAlpha(image.pixel(20, 32)), 0);
    // Premultiplied colour stays within its alpha.
    const auto centre = image.pixel(20, 20);
    EXPECT_LE(qRed(centre), qAlpha(centre));
}

TEST(GaussianBlur, leavesAnEvenFieldAndOtherFormatsAlone) {
    QImage even(16, 16, QImage::Format_ARGB32_Premultiplied);
    even.fill(qRgba(0, 0, 128, 128));
    gaussianBlur(even, 3.0);
    // A corner pixel would fade if the blur mixed in transparency from beyond the border.
    EXPECT_EQ(even.pixel(0, 0), qRgba(0, 0, 128, 128));
    EXPECT_EQ(even.pixel(8, 8), qRgba(0, 0, 128, 128));

    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    gaussianBlur(rgb, 1.0);
    EXPECT_EQ(rgb.format(), QImage::Format_ARGB32_Premultiplied);

    QImage untouched(8, 8, QImage::Format_ARGB32_Premultiplied);
    untouched.fill(Qt::transparent);
    gaussianBlur(untouched, 0.0);
    EXPECT_EQ(untouched.pixel(0, 0), 0u);
}

}  // namespace
}  // namespace platform::ink
