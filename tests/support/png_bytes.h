#pragma once
// A plain picture encoded as PNG, for tests that serve or upload one.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace testing_support {

inline QByteArray pngBytes(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace testing_support
