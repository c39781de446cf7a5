#pragma once

#include "platform/richtext/clipboard_bridge.h"
#include "platform/richtext/html_document.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::richtext {

// Image bytes above the program's upload limit count as no image.
inline constexpr qsizetype kMaxPastedImageBytes = 838860800;
// From this length on (in UTF-16 units, about 256 kB) pasted HTML is parsed
// off the UI thread.
inline constexpr qsizetype kOffThreadParseChars = 128 * 1024;

// The clipboard as one paste sees it: each kind is read at most once, the
// HTML is parsed once, and every hook of the paste shares the results. A read
// that fails counts as nothing of that kind (the failure is kept for the
// paste's trace). Texts come with unpaired surrogates replaced by U+FFFD, so
// that whatever is pasted can be written as UTF-8.
class PasteSession {
public:
    explicit PasteSession(ClipboardBridge& bridge) : bridge_(bridge) {}
    PasteSession(const PasteSession&) = delete;
    PasteSession& operator=(const PasteSession&) = delete;

    [[nodiscard]] QCoro::Task<std::optional<QString>> text();
    // None when the bridge does not support HTML.
    [[nodiscard]] QCoro::Task<std::optional<QString>> html();
    // The parse of html(); null without HTML.
    [[nodiscard]] QCoro::Task<const HtmlDocument*> htmlDocument();
    // None when the bridge does not support images, or for empty or
    // oversized bytes.
    [[nodiscard]] QCoro::Task<std::optional<ClipboardImage>> image();

    // What the reads that failed said, in order.
    [[nodiscard]] const QStringList& readFailures() const { return readFailures_; }

private:
    ClipboardBridge& bridge_;
    std::optional<std::optional<QString>> text_;
    std::optional<std::optional<QString>> html_;
    std::optional<std::optional<ClipboardImage>> image_;
    std::optional<HtmlDocument> document_;
    bool documentParsed_ = false;
    QStringList readFailures_;
};

// The text with each UTF-16 unit of an unpaired surrogate replaced by U+FFFD.
[[nodiscard]] QString withUnpairedSurrogatesReplaced(QString text);

}  // namespace platform::richtext
