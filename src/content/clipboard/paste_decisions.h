#pragma once

#include <QString>

#include <optional>

namespace platform::richtext {
class HtmlDocument;
}

// The tests a paste decides its road by.
namespace content::clipboard {

// HTML holds an element beyond the frame of a copy, its markers and proof:
// false without HTML; true for HTML that could not be read.
[[nodiscard]] bool htmlHasMarkup(const platform::richtext::HtmlDocument* document);

// The normalised clipboard text holds a math placeholder and the HTML holds
// no markup of its own: the text is pasted through its placeholders.
[[nodiscard]] bool isPlainMathMarkerPaste(const platform::richtext::HtmlDocument* document,
                                          const QString& normalizedText);

// May the copied Delta be pasted for this clipboard text: only when the proof
// check accepted and both texts are there; the normalised texts must match
// (clipboardTextsMatch), or loosely when `loose`.
[[nodiscard]] bool copiedTextMatchesClipboard(bool loose, const QString& copiedPlainText,
                                              const std::optional<QString>& clipboardText, bool accepted);

}  // namespace content::clipboard
