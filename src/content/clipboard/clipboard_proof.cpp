/*
 * Writes the comments that mark a copy's HTML and later judges a paste by them. On copy,
 * wrapClipboardHtml frames the HTML with a proof built from ticket, time and digest. On paste,
 * evaluateClipboardProof reads the proof back from the parsed comments and compares it with the
 * tickets kept in the controller's proof state. If that fails it tries the weaker legacy match,
 * which changes that state when it succeeds.
 */
#include "content/clipboard/clipboard_proof.h"

#include "content/clipboard/clipboard_text.h"
#include "platform/richtext/html_document.h"
#include "platform/router/query_component.h"

#include <QRegularExpression>

namespace content::clipboard {

namespace {

const QString kProofPrefix = QStringLiteral("lor_van-quill-proof-v1:");
const QString kInternalMarkerText = QStringLiteral("lor_van-quill-internal");
const QString kLegacyMarkerText = QStringLiteral("gen-quill-internal");

const QRegularExpression& proofCommentPattern() {
    // The lazy group stops at the first "-->", and the option lets a payload contain line breaks.
    // Only the shape is tested, so a comment with a broken payload matches too.
    static const QRegularExpression pattern(QStringLiteral("<!--") + QRegularExpression::escape(kProofPrefix) +
                                                QStringLiteral("(.*?)-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

std::optional<qint64> decimalInteger(const QString& text) {
    static const QRegularExpression digits(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // The pattern checks the form and ok the range: "9223372036854775808" is all digits but one
    // above the largest qint64, so it gives none.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

QString internalClipboardMarker() { return QStringLiteral("<!--") + kInternalMarkerText + QStringLiteral("-->"); }

QString legacyInternalClipboardMarker() { return QStringLiteral("<!--") + kLegacyMarkerText + QStringLiteral("-->"); }

QString clipboardProofComment(const ClipboardProof& proof) {
    using platform::router::encodeQueryComponent;
    // Encoding keeps the separators unambiguous: an "&" inside a ticket is written as "%26" and
    // cannot split the pair when the payload is parsed.
    const QString payload = QStringLiteral("ticket=") + encodeQueryComponent(proof.ticket) +
                            QStringLiteral("&issuedAtMs=") + encodeQueryComponent(QString::number(proof.issuedAtMs)) +
                            QStringLiteral("&digest=") + encodeQueryComponent(proof.digest);
    return QStringLiteral("<!--") + kProofPrefix + payload + QStringLiteral("-->");
}

std::optional<ClipboardProof> parseClipboardProofPayload(const QString& payload) {
    QString ticket;
    QString digest;
    std::optional<QString> issuedAt;
    // Order does not matter, unknown names are skipped and a repeated name keeps its last value,
    // but one pair that cannot be decoded rejects the whole payload.
    // "ticket=t1&issuedAtMs=5&digest=1%3Aab" gives t1, 5 and "1:ab".
    for (const QString& pair : payload.split(QLatin1Char('&'))) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const auto name = platform::router::decodeQueryComponent(equals < 0 ? pair : pair.left(equals));
        const auto value = platform::router::decodeQueryComponent(equals < 0 ? QString() : pair.mid(equals + 1));
        if (!name || !value) return std::nullopt;
        if (*name == QLatin1String("ticket")) ticket = *value;
        else if (*name == QLatin1String("digest")) digest = *value;
        else if (*name == QLatin1String("issuedAtMs")) issuedAt = *value;
    }
    const auto issuedAtMs = issuedAt ? decimalInteger(*issuedAt) : std::nullopt;
    if (ticket.isEmpty() || digest.isEmpty() || !issuedAtMs) return std::nullopt;
    return ClipboardProof{ticket, *issuedAtMs, digest};
}

bool hasClipboardProofComment(const QString& html) { return proofCommentPattern().match(html).hasMatch(); }

bool hasInternalClipboardMarker(const QString& html) {
    return html.contains(internalClipboardMarker()) || html.contains(legacyInternalClipboardMarker());
}

QString wrapClipboardHtml(const QString& html, const ClipboardProof& proof) {
    // HTML that holds only one of the two comments is still framed, with just the other one added.
    const QString markerPart = hasInternalClipboardMarker(html) ? QString() : internalClipboardMarker();
    const QString proofPart = hasClipboardProofComment(html) ? QString() : clipboardProofComment(proof);
    if (markerPart.isEmpty() && proofPart.isEmpty()) return html;
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + proofPart + markerPart + html +
           QStringLiteral("</body></html>");
}

std::optional<ClipboardProof> parseClipboardProof(const QStringList& comments) {
    for (const QString& comment : comments) {
        // The prefix must start the comment exactly, with no blank before it, unlike the markers,
        // which are trimmed first.
        if (!comment.startsWith(kProofPrefix)) continue;
        // A payload that does not parse is passed over, so it cannot hide a valid proof in a later
        // comment.
        if (auto proof = parseClipboardProofPayload(comment.mid(kProofPrefix.size()))) return proof;
    }
    return std::nullopt;
}

bool hasInternalClipboardMarker(const QStringList& comments) {
    for (const QString& comment : comments) {
        const QString trimmed = comment.trimmed();
        // The whole comment must equal a marker; one that merely contains it does not count.
        if (trimmed == kInternalMarkerText || trimmed == kLegacyMarkerText) return true;
    }
    return false;
}

ClipboardProofCheck evaluateClipboardProof(const std::optional<QString>& html,
                                           const platform::richtext::HtmlDocument* document,
                                           const std::optional<QString>& text,
                                           platform::richtext::RichTextController& controller) {
    // A reference, so setting legacyUsed below lasts beyond this call.
    ClipboardProofState& state = clipboardProofStateOf(controller);
    // Read once, so both tickets are judged at the same instant.
    const qint64 now = clipboardNowMs();
    const QStringList noComments;
    const QStringList& comments = document && html ? document->comments() : noComments;
    const std::optional<ClipboardProof> proof = parseClipboardProof(comments);
    ClipboardProofCheck check;
    // Both flags are set before the first return, so every result carries them, whatever its
    // reason.
    check.hasInternalHtmlMarker = hasInternalClipboardMarker(comments);
    check.hasProofMarker = proof.has_value();
    // Normalised here because clipboardTextsMatch does not do it; clipboardDigest does, so it
    // takes the raw text.
    const std::optional<QString> normalized = text ? std::optional<QString>(normalizeClipboardText(*text)) : std::nullopt;
    const std::optional<QString> digest = text ? std::optional<QString>(clipboardDigest(*text)) : std::nullopt;

    // Ticket, time and digest must all equal the issued ones. The digest of the pasted text must
    // agree as well, but a clipboard without plain text passes on the proof alone. Nothing is
    // marked as used, so the same copy can pass again while its ticket is valid.
    const auto& issued = state.issuedTicket;
    if (proof && issued && issued->isValidAt(now) && proof->ticket == issued->id &&
        proof->issuedAtMs == issued->issuedAtMs && proof->digest == issued->digest &&
        (!digest || *digest == issued->digest)) {
        check.strong = true;
        check.reason = QStringLiteral("strong-proof");
        return check;
    }

    const auto& recorded = state.recordedTicket;
    // Without plain text there is no legacy match, since the text is the main evidence here.
    if (recorded && !state.legacyUsed && recorded->isValidAt(now) && normalized &&
        clipboardTextsMatch(*normalized, recorded->normalizedText) && recorded->legacyMode) {
        // An empty HTML text counts as blank, but not when its document exists and is unreadable.
        const bool blankHtml = !html || (html->trimmed().isEmpty() && !(document && !document->isReadable()));
        const bool matches = *recorded->legacyMode == LegacyCompatMode::requiresInternalHtmlMarker
                                 ? check.hasInternalHtmlMarker
                                 : blankHtml;
        if (matches) {
            // Set only on a match, so a failed attempt leaves the ticket usable for a later paste.
            state.legacyUsed = true;
            check.legacy = true;
            check.reason = QStringLiteral("legacy-compat");
            return check;
        }
    }
    check.reason = QStringLiteral("no-proof");
    return check;
}

}  // namespace content::clipboard
