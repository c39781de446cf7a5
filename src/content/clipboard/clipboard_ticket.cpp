/*
 * Makes the tickets of a copy and keeps them on the controller copied from. issueClipboardTicket
 * and recordClipboardTicket both build through makeTicket, which takes id and times from one
 * replaceable process-wide source, and then store the result in the controller's
 * ClipboardProofState. ClipboardProof carries three of a ticket's fields; parse reads them back
 * from JSON text.
 */
#include "content/clipboard/clipboard_ticket.h"

#include "content/clipboard/clipboard_text.h"
#include "content/format/stored_json.h"
#include "platform/async/clock.h"
#include "platform/richtext/rich_text_controller.h"

#include <QRandomGenerator>

namespace content::clipboard {

namespace {

const QString kAttachmentName = QStringLiteral("quillClipboardProofState");
constexpr quint32 kTicketRandomBound = 2147483647U;

// Built on first call, so it is ready whatever the order of static initialisation. The reference
// lets setClipboardTicketSource replace the source in place.
ClipboardTicketSource& source() {
    static ClipboardTicketSource current;
    return current;
}

// The program's clock counts milliseconds, so default values end in 000; an installed function can
// be finer.
qint64 nowMicroseconds() {
    if (source().microsecondsSinceEpoch) return source().microsecondsSinceEpoch();
    return platform::async::clock().currentDateTime().toMSecsSinceEpoch() * 1000;
}

quint32 randomBelow(quint32 bound) {
    if (source().randomBelow) return source().randomBelow(bound);
    return QRandomGenerator::global()->bounded(bound);
}

// C++ division rounds towards zero, so a negative value with a remainder needs one less: -1500 by
// 1000 gives -1 and then -2, while -2000 stays -2.
qint64 floorDiv(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

InternalClipboardTicket makeTicket(const QString& plainText, qint64 lifetimeMs) {
    InternalClipboardTicket ticket;
    ticket.id = newClipboardTicketId();
    ticket.issuedAtMs = clipboardNowMs();
    // isValidAt includes this very millisecond: a ticket issued at 1000 for 10000 ms still holds
    // at 11000 and fails at 11001.
    ticket.expiresAtMs = ticket.issuedAtMs + lifetimeMs;
    ticket.normalizedText = normalizeClipboardText(plainText);
    // clipboardDigest normalises for itself, so the digest belongs to normalizedText although it
    // is given the raw text.
    ticket.digest = clipboardDigest(plainText);
    return ticket;
}

}  // namespace

QString toString(LegacyCompatMode mode) {
    return mode == LegacyCompatMode::allowMissingHtml ? QStringLiteral("LegacyCompatMode.allowMissingHtml")
                                                      : QStringLiteral("LegacyCompatMode.requiresInternalHtmlMarker");
}

ClipboardProof ClipboardProof::fromTicket(const InternalClipboardTicket& ticket) {
    return ClipboardProof{ticket.id, ticket.issuedAtMs, ticket.digest};
}

std::optional<ClipboardProof> ClipboardProof::parse(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const auto json = content::format::tryDecodeStoredJson(text);
    if (!json || !json->is_object()) return std::nullopt;
    const auto ticket = content::format::textMember(*json, "ticket");
    const auto digest = content::format::textMember(*json, "digest");
    const auto* issuedAt = content::format::member(*json, "issuedAtMs");
    const auto issuedAtMs = issuedAt ? content::format::integerOf(*issuedAt) : std::nullopt;
    if (!ticket || ticket->isEmpty() || !digest || digest->isEmpty() || !issuedAtMs) return std::nullopt;
    return ClipboardProof{*ticket, *issuedAtMs, *digest};
}

ClipboardProofState& clipboardProofStateOf(platform::richtext::RichTextController& controller) {
    return controller.attachmentOrCreate<ClipboardProofState>(kAttachmentName);
}

// Each reader tests its own function, so one part can be replaced while the other stays at its
// default.
void setClipboardTicketSource(ClipboardTicketSource next) { source() = std::move(next); }

qint64 clipboardNowMs() { return floorDiv(nowMicroseconds(), 1000); }

QString newClipboardTicketId() {
    const QString random = QString::number(randomBelow(kTicketRandomBound));
    // A draw of 1234 at 1700000000000000 microseconds gives "1700000000000000-00001234"; the
    // padding leaves a ten-digit draw whole.
    return QString::number(nowMicroseconds()) + QLatin1Char('-') + random.rightJustified(8, QLatin1Char('0'));
}

InternalClipboardTicket issueClipboardTicket(platform::richtext::RichTextController& controller,
                                             const QString& plainText) {
    InternalClipboardTicket ticket = makeTicket(plainText, kIssuedTicketLifetimeMs);
    // Replaces the previous issued ticket and leaves recordedTicket and legacyUsed as they were.
    clipboardProofStateOf(controller).issuedTicket = ticket;
    return ticket;
}

InternalClipboardTicket recordClipboardTicket(platform::richtext::RichTextController& controller,
                                              LegacyCompatMode mode, const QString& plainText) {
    InternalClipboardTicket ticket = makeTicket(plainText, kRecordedTicketLifetimeMs);
    ticket.legacyMode = mode;
    ClipboardProofState& state = clipboardProofStateOf(controller);
    state.recordedTicket = ticket;
    // Cleared along with the new ticket, or a flag set under the previous one would carry over to
    // it.
    state.legacyUsed = false;
    return ticket;
}

}  // namespace content::clipboard
