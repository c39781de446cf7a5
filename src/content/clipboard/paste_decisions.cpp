/*
 * Holds the tests that choose how a paste is handled; they keep no state and answer from their
 * arguments alone.
 */
#include "content/clipboard/paste_decisions.h"

#include "content/clipboard/clipboard_text.h"
#include "content/format/math_placeholders.h"
#include "platform/richtext/html_document.h"

namespace content::clipboard {

bool htmlHasMarkup(const platform::richtext::HtmlDocument* document) {
    return document && document->hasMarkup();
}

bool isPlainMathMarkerPaste(const platform::richtext::HtmlDocument* document, const QString& normalizedText) {
    // The plain search for the opening marker comes first and spares ordinary text the placeholder
    // check.
    return normalizedText.contains(QLatin1String("[[math:")) &&
           content::format::containsMathPlaceholder(normalizedText) && !htmlHasMarkup(document);
}

bool copiedTextMatchesClipboard(bool loose, const QString& copiedPlainText,
                                const std::optional<QString>& clipboardText, bool accepted) {
    // An empty copied text is refused, as it would otherwise match an empty clipboard.
    if (!accepted || !clipboardText || copiedPlainText.isEmpty()) return false;
    const QString copied = normalizeClipboardText(copiedPlainText);
    const QString pasted = normalizeClipboardText(*clipboardText);
    // The loose test can widen the match but never narrow it, since the strict one is tried first.
    return clipboardTextsMatch(copied, pasted) || (loose && looseClipboardTextsMatch(copied, pasted));
}

}  // namespace content::clipboard
