/*
 * Checks the real Qt clipboard bridge and the in-memory one that other tests use in its place. The
 * Qt tests write through the bridge and look at the QMimeData, or put QMimeData on the clipboard
 * and read it through the bridge. The in-memory test covers held reads, scripted failures and the
 * rule that a write replaces the earlier contents.
 */
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/qt_clipboard_bridge.h"

#include "platform/async/microtask.h"
#include "platform/async/virtual_time_test.h"
#include "support/qt_printers.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using async_testing::observe;
using platform::richtext::MemoryClipboardBridge;
using platform::richtext::QtClipboardBridge;

// Encodes a 2 by 2 image of one colour. The buffer writes straight into bytes, so nothing has to
// be copied out of it.
QByteArray pngBytes(QColor colour) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The offscreen platform keeps the clipboard's QMimeData inside the process,
// so these run against the real QClipboard.
TEST(QtClipboardBridge, WritesHtmlAndTextAsOneEntryOnTheSystemClipboard) {
    QtClipboardBridge bridge;
    ASSERT_TRUE(bridge.supportsHtml());
    QCoro::waitFor(bridge.writeHtmlAndText(QStringLiteral("<p>力</p>"), QStringLiteral("力")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Stops here if the clipboard is empty, since the next lines dereference the pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->html(), QStringLiteral("<p>力</p>"));
    EXPECT_EQ(data->text(), QStringLiteral("力"));
    EXPECT_EQ(QCoro::waitFor(bridge.readHtml()), QStringLiteral("<p>力</p>"));
    EXPECT_EQ(QCoro::waitFor(bridge.readText()), QStringLiteral("力"));

    // A plain-text copy replaces the entry: no stale HTML is left behind.
    QCoro::waitFor(bridge.writeText(QStringLiteral("plain")));
    EXPECT_EQ(QCoro::waitFor(bridge.readHtml()), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(bridge.readText()), QStringLiteral("plain"));
    EXPECT_EQ(QCoro::waitFor(bridge.readImage()), std::nullopt);
}

TEST(QtClipboardBridge, ReadsRawImageDataFirstAndElseEncodesTheImageAsPng) {
    QtClipboardBridge bridge;
    QClipboard* clipboard = QGuiApplication::clipboard();

    auto* raw = new QMimeData;
    // The entry offers both encoded bytes and a decoded image, so the expected type and bytes show
    // which one is preferred.
    raw->setData(QStringLiteral("image/jpeg"), QByteArray::fromHex("ffd8ffe000104a46"));
    raw->setImageData(QImage(1, 1, QImage::Format_RGB32));
    // The clipboard takes ownership of the QMimeData, so the test must not delete it.
    clipboard->setMimeData(raw, QClipboard::Clipboard);
    auto image = QCoro::waitFor(bridge.readImage());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(image->bytes, QByteArray::fromHex("ffd8ffe000104a46"));

    auto* decoded = new QMimeData;
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Only a decoded image this time, so the bridge has to encode it itself.
    decoded->setImageData(picture);
    clipboard->setMimeData(decoded, QClipboard::Clipboard);
    image = QCoro::waitFor(bridge.readImage());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mimeType, QStringLiteral("image/png"));
    // Compares the decoded size instead of the bytes, so the check does not depend on how the
    // encoder packs them.
    EXPECT_EQ(QImage::fromData(image->bytes).size(), QSize(3, 2));

    QCoro::waitFor(bridge.writeImage(pngBytes(Qt::blue), QStringLiteral("image/png")));
    image = QCoro::waitFor(bridge.readImage());
    ASSERT_TRUE(image);
    // Bytes written through the bridge come back unchanged, not encoded again.
    EXPECT_EQ(image->bytes, pngBytes(Qt::blue));
}

TEST(MemoryClipboardBridge, HoldsReadsUntilReleasedAndFailsWhatItIsTold) {
    MemoryClipboardBridge bridge;
    bridge.contents.text = QStringLiteral("t");
    bridge.holdReads();
    auto held = observe(bridge.readText());
    platform::async::drainMicrotasks();
    EXPECT_FALSE(held->done);
    // Set while the text read is already held; it concerns HTML reads only, so the held read still
    // succeeds.
    bridge.failingReads.insert(MemoryClipboardBridge::Kind::html);
    auto failing = observe(bridge.readHtml());
    bridge.releaseReads();
    platform::async::drainMicrotasks();
    ASSERT_TRUE(held->done);
    // The outer optional is the task's result, the inner one the clipboard's text, which may be
    // absent.
    EXPECT_EQ(held->value, std::optional<std::optional<QString>>(QStringLiteral("t")));
    ASSERT_TRUE(failing->done);
    EXPECT_TRUE(failing->error);
    // Being held and released counts as one read.
    EXPECT_EQ(bridge.readCount(MemoryClipboardBridge::Kind::text), 1);

    // Writes replace what it holds, as the system clipboard does.
    QCoro::waitFor(bridge.writeHtmlAndText(QStringLiteral("<b>h</b>"), QStringLiteral("h")));
    EXPECT_EQ(bridge.contents.html, QStringLiteral("<b>h</b>"));
    QCoro::waitFor(bridge.writeText(QStringLiteral("x")));
    EXPECT_EQ(bridge.contents.html, std::nullopt);
}

}  // namespace
