/*
 * Builds editor documents from stored fields, with one entry point for each kind of field. Op
 * lists pass through one check that admits inserts only, while plain text becomes a paragraph
 * whose formula markers are converted. When a list cannot be built the result is the empty
 * document, never the raw JSON as text.
 */
#include "content/format/stored_documents.h"

#include "content/format/canonical_delta.h"
#include "content/format/delta_readers.h"
#include "content/format/math_placeholders.h"
#include "content/format/media_rewrites.h"
#include "content/format/silent_report.h"
#include "platform/richtext/delta_format_error.h"

#include <algorithm>

namespace content::format {

using platform::richtext::Delta;

namespace {

// A stored document holds inserts only.
Delta documentFromOps(const Json& ops) {
    Delta doc = Delta::fromJson(ops);
    // Well-formed ops can still describe a change, with deletes or retains; those are refused here
    // and the callers' handlers turn that into an empty document.
    if (!doc.isDocument())
        throw platform::richtext::DeltaFormatError(QStringLiteral("A stored document holds inserts only"));
    return doc;
}

Delta plainParagraph(const QString& text) {
    Delta doc;
    // The line break is added only when missing: "a" becomes "a\n", and "a\n" stays.
    doc.insert(text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
    return doc;
}

}  // namespace

Delta emptyDocument() {
    Delta doc;
    doc.insert(QStringLiteral("\n"));
    return doc;
}

Delta documentFromStoredDelta(const std::optional<QString>& text) {
    try {
        return documentFromOps(decodeStoredJson(canonicalDeltaJson(text)));
    } catch (const platform::Failure&) {
        return emptyDocument();
    }
}

Delta decodeDocument(const QString& text, const MediaIndexKeys& media, const std::optional<QString>& contentId) {
    if (text.isEmpty()) return emptyDocument();
    try {
        const Json value = decodeStoredJson(text);
        const auto payload = splitDeltaPayload(value);
        if (!payload) return emptyDocument();
        if (!contentId) return documentFromOps(payload->ops);
        const auto rewritten = rewritePendingMediaEmbeds(payload->ops, media, *contentId);
        // Without a rewritten list the ops are used as stored.
        return documentFromOps(rewritten ? *rewritten : payload->ops);
    } catch (...) {
        reportSilently(QStringLiteral("ProblemQuillNotifierMixin.decodeDocument"), std::current_exception());
        return emptyDocument();
    }
}

Delta documentFromStoredText(const QString& text) {
    if (text.isEmpty()) return emptyDocument();
    // An {"ops"} field is a document as well; taking it as plain text would
    // put its own JSON into the editor, and the next save would keep that.
    if (const auto ops = storedDeltaOpList(text)) {
        try {
            // Once the text is known to be an op list, a failure must not fall through to the
            // plain-text path below.
            return documentFromOps(*ops);
        } catch (const platform::Failure&) {
            return emptyDocument();
        }
    }
    try {
        const Delta converted = convertMathPlaceholders(plainParagraph(text));
        const bool hasEmbed = std::any_of(converted.ops().begin(), converted.ops().end(),
                                          [](const platform::richtext::Op& op) { return op.isEmbed(); });
        // The converted form is taken only when conversion left a mark: several ops, or an embed.
        // For "x" it is the single text op "x\n", so the paragraph is built afresh below, as it is
        // after a failed conversion.
        if (converted.ops().size() > 1 || hasEmbed) return converted;
    } catch (const platform::Failure&) {
    }
    return plainParagraph(text);
}

}  // namespace content::format
