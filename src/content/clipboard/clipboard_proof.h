#pragma once

#include "content/clipboard/clipboard_ticket.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::richtext {
class HtmlDocument;
class RichTextController;
}  // namespace platform::richtext

// The comments a copy frames its HTML with, and the evaluation of a paste's
// clipboard against the pasting controller's tickets.
namespace content::clipboard {

// "<!--lor_van-quill-internal-->": the HTML comes from this program.
[[nodiscard]] QString internalClipboardMarker();
// "<!--gen-quill-internal-->": recognised, never written.
[[nodiscard]] QString legacyInternalClipboardMarker();

// "<!--lor_van-quill-proof-v1:" + "ticket=…&issuedAtMs=…&digest=…" (each
// name and value a query component: a blank as "+", ":" as "%3A") + "-->".
[[nodiscard]] QString clipboardProofComment(const ClipboardProof& proof);
// A payload split as a query (pairs at "&", name and value at the first "=",
// both decoded, "+" a blank): a proof when ticket and digest are not empty
// and issuedAtMs is a decimal integer.
[[nodiscard]] std::optional<ClipboardProof> parseClipboardProofPayload(const QString& payload);

// Literal tests on HTML this program wrote itself (the copy's own frame).
[[nodiscard]] bool hasClipboardProofComment(const QString& html);
[[nodiscard]] bool hasInternalClipboardMarker(const QString& html);
// Frames a copy's HTML with the proof and the marker, each unless already
// present: "<html><head><meta charset=\"utf-8\"></head><body>" + proof +
// marker + HTML + "</body></html>"; the HTML unchanged when both are there.
[[nodiscard]] QString wrapClipboardHtml(const QString& html, const ClipboardProof& proof);

// On pasted HTML, markers and proofs are comment nodes of its parse.
// The first comment that holds a valid proof.
[[nodiscard]] std::optional<ClipboardProof> parseClipboardProof(const QStringList& comments);
// A comment that is the internal or the legacy marker.
[[nodiscard]] bool hasInternalClipboardMarker(const QStringList& comments);

struct ClipboardProofCheck {
    bool strong = false;
    bool legacy = false;
    bool hasInternalHtmlMarker = false;
    bool hasProofMarker = false;
    QString reason;  // "strong-proof", "legacy-compat" or "no-proof"

    [[nodiscard]] bool accepted() const { return strong || legacy; }
};

// Whether the clipboard (its HTML text and parse, its plain text) still holds
// the controller's own copy: a strong proof against the issued ticket, else
// a legacy match against the recorded one, which serves one paste at most.
// Unreadable HTML carries no proof and no marker, and is not blank.
ClipboardProofCheck evaluateClipboardProof(const std::optional<QString>& html,
                                           const platform::richtext::HtmlDocument* document,
                                           const std::optional<QString>& text,
                                           platform::richtext::RichTextController& controller);

}  // namespace content::clipboard
