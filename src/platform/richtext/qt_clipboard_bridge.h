#pragma once

#include "platform/richtext/clipboard_bridge.h"

namespace platform::richtext {

// The bridge over QGuiApplication::clipboard(), in its Clipboard mode only
// (the X11 selection is never read or written). Reads complete at once.
// Without a QGuiApplication nothing can be read and writes throw.
class QtClipboardBridge final : public ClipboardBridge {
public:
    [[nodiscard]] bool supportsHtml() const override;
    [[nodiscard]] bool supportsImage() const override;

    [[nodiscard]] QCoro::Task<std::optional<QString>> readText() override;
    [[nodiscard]] QCoro::Task<std::optional<QString>> readHtml() override;
    // The first raw "image/png", "image/jpeg", "image/gif", "image/webp" or
    // "image/bmp" data, else the clipboard's image encoded as PNG.
    [[nodiscard]] QCoro::Task<std::optional<ClipboardImage>> readImage() override;

    [[nodiscard]] QCoro::Task<> writeText(QString text) override;
    [[nodiscard]] QCoro::Task<> writeHtmlAndText(QString html, QString text) override;
    [[nodiscard]] QCoro::Task<> writeImage(QByteArray bytes, QString mimeType) override;
};

}  // namespace platform::richtext
