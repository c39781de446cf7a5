/*
 * Keeps clipboard contents in a plain struct and sends each read and write through a common
 * checkpoint before touching them. The checkpoint counts the call, waits at a gate if one is held,
 * and then throws if that operation is set to fail. Since contents are used only after the
 * checkpoint, a held read returns what is there when it resumes, and a failed write changes
 * nothing.
 */
#include "platform/richtext/memory_clipboard_bridge.h"

#include "platform/core/failure.h"

namespace platform::richtext {

namespace {

QString kindName(MemoryClipboardBridge::Kind kind) {
    switch (kind) {
    case MemoryClipboardBridge::Kind::text: return QStringLiteral("text");
    case MemoryClipboardBridge::Kind::html: return QStringLiteral("HTML");
    case MemoryClipboardBridge::Kind::image: return QStringLiteral("image");
    }
    return {};
}

}  // namespace

void MemoryClipboardBridge::holdReads() {
    // A second hold keeps the gate that is there, so that one release wakes the waiters of both.
    if (!readGate_) readGate_ = std::make_shared<async::Completion>();
}

void MemoryClipboardBridge::releaseReads() {
    // The member is emptied before complete() runs, so that code running from there finds no gate
    // and can set a new one.
    if (readGate_) std::exchange(readGate_, nullptr)->complete();
}

void MemoryClipboardBridge::holdWrites() {
    if (!writeGate_) writeGate_ = std::make_shared<async::Completion>();
}

void MemoryClipboardBridge::releaseWrites() {
    if (writeGate_) std::exchange(writeGate_, nullptr)->complete();
}

// The enumerators' values index reads_, so a new Kind needs a larger array.
int MemoryClipboardBridge::readCount(Kind kind) const { return reads_[int(kind)]; }

QCoro::Task<> MemoryClipboardBridge::passRead(Kind kind) {
    // Counted before the wait and the failure check, so held and failed reads are included.
    ++reads_[int(kind)];
    // The local copy keeps the completion alive during the wait, as a release drops the bridge's
    // own reference.
    if (Gate gate = readGate_) co_await gate->wait();
    // Read the failure switch after the wait: a test may set it meanwhile.
    if (failingReads.count(kind)) throw StateError(QStringLiteral("Reading the clipboard's %1 failed").arg(kindName(kind)));
}

QCoro::Task<> MemoryClipboardBridge::passWrite() {
    ++writes_;
    if (Gate gate = writeGate_) co_await gate->wait();
    if (failingWrites) throw StateError(QStringLiteral("Writing the clipboard failed"));
}

QCoro::Task<std::optional<QString>> MemoryClipboardBridge::readText() {
    co_await passRead(Kind::text);
    // A copy: QCoro moves from an lvalue given to co_return.
    co_return std::optional<QString>(contents.text);
}

QCoro::Task<std::optional<QString>> MemoryClipboardBridge::readHtml() {
    co_await passRead(Kind::html);
    co_return std::optional<QString>(contents.html);
}

QCoro::Task<std::optional<ClipboardImage>> MemoryClipboardBridge::readImage() {
    co_await passRead(Kind::image);
    co_return std::optional<ClipboardImage>(contents.image);
}

QCoro::Task<> MemoryClipboardBridge::writeText(QString text) {
    co_await passWrite();
    contents = Contents{std::move(text), std::nullopt, std::nullopt};
}

QCoro::Task<> MemoryClipboardBridge::writeHtmlAndText(QString html, QString text) {
    co_await passWrite();
    contents = Contents{std::move(text), std::move(html), std::nullopt};
}

QCoro::Task<> MemoryClipboardBridge::writeImage(QByteArray bytes, QString mimeType) {
    co_await passWrite();
    contents = Contents{std::nullopt, std::nullopt, ClipboardImage{std::move(bytes), std::move(mimeType)}};
}

}  // namespace platform::richtext
