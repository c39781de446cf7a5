#pragma once

#include "platform/async/completion.h"
#include "platform/richtext/clipboard_bridge.h"

#include <memory>
#include <set>

namespace platform::richtext {

// A clipboard in memory that tests and fuzz drivers script: what it holds,
// which features it offers, which reads or writes fail, and reads or writes
// held until released (so that a second paste can start while the first
// waits). Writes replace the contents the way the system clipboard does.
class MemoryClipboardBridge final : public ClipboardBridge {
public:
    enum class Kind { text, html, image };

    struct Contents {
        std::optional<QString> text;
        std::optional<QString> html;
        std::optional<ClipboardImage> image;
    };

    Contents contents;
    bool htmlSupported = true;
    bool imageSupported = true;
    std::set<Kind> failingReads;
    bool failingWrites = false;

    // Reads (writes) started from now on wait until the matching release.
    void holdReads();
    void releaseReads();
    void holdWrites();
    void releaseWrites();
    [[nodiscard]] int readCount(Kind kind) const;
    [[nodiscard]] int writeCount() const { return writes_; }

    [[nodiscard]] bool supportsHtml() const override { return htmlSupported; }
    [[nodiscard]] bool supportsImage() const override { return imageSupported; }
    [[nodiscard]] QCoro::Task<std::optional<QString>> readText() override;
    [[nodiscard]] QCoro::Task<std::optional<QString>> readHtml() override;
    [[nodiscard]] QCoro::Task<std::optional<ClipboardImage>> readImage() override;
    [[nodiscard]] QCoro::Task<> writeText(QString text) override;
    [[nodiscard]] QCoro::Task<> writeHtmlAndText(QString html, QString text) override;
    [[nodiscard]] QCoro::Task<> writeImage(QByteArray bytes, QString mimeType) override;

private:
    // Shared so that a waiter woken after the bridge is gone touches nothing.
    using Gate = std::shared_ptr<async::Completion>;
    QCoro::Task<> passRead(Kind kind);
    QCoro::Task<> passWrite();

    Gate readGate_;
    Gate writeGate_;
    int reads_[3] = {0, 0, 0};
    int writes_ = 0;
};

}  // namespace platform::richtext
