#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform::richtext {
class RichTextController;
}

// The tickets a copy leaves on its controller, by which a later paste on the
// same controller recognises the clipboard as still holding that copy.
namespace content::clipboard {

enum class LegacyCompatMode { allowMissingHtml, requiresInternalHtmlMarker };
// "LegacyCompatMode." + the value name.
[[nodiscard]] QString toString(LegacyCompatMode mode);

struct InternalClipboardTicket {
    QString id;
    qint64 issuedAtMs = 0;
    qint64 expiresAtMs = 0;
    QString normalizedText;
    QString digest;
    std::optional<LegacyCompatMode> legacyMode;  // recorded tickets only

    // Valid while the time is not past expiresAtMs.
    [[nodiscard]] bool isValidAt(qint64 nowMs) const { return nowMs <= expiresAtMs; }
};

struct ClipboardProof {
    QString ticket;
    qint64 issuedAtMs = 0;
    QString digest;

    [[nodiscard]] static ClipboardProof fromTicket(const InternalClipboardTicket& ticket);
    // Reads the JSON form {"ticket", "issuedAtMs", "digest"}: none unless the
    // ticket and digest are non-empty texts and issuedAtMs an integer.
    [[nodiscard]] static std::optional<ClipboardProof> parse(const QString& text);

    friend bool operator==(const ClipboardProof&, const ClipboardProof&) = default;
};

// One per controller (attachment "quillClipboardProofState"), made on first
// use, never shared.
struct ClipboardProofState {
    std::optional<InternalClipboardTicket> issuedTicket;
    std::optional<InternalClipboardTicket> recordedTicket;
    bool legacyUsed = false;
};
[[nodiscard]] ClipboardProofState& clipboardProofStateOf(platform::richtext::RichTextController& controller);

inline constexpr qint64 kIssuedTicketLifetimeMs = 300000;
inline constexpr qint64 kRecordedTicketLifetimeMs = 10000;

// Where tickets get their time and their random part. The default reads the
// program's clock (so that tests move it with a virtual clock) and a
// process-wide generator.
struct ClipboardTicketSource {
    std::function<qint64()> microsecondsSinceEpoch;
    std::function<quint32(quint32 bound)> randomBelow;
};
// An empty function in `source` puts the default back for that part.
void setClipboardTicketSource(ClipboardTicketSource source);
// The current time of the ticket source in milliseconds (the floor of its
// microseconds divided by 1000).
[[nodiscard]] qint64 clipboardNowMs();

// The microseconds since the epoch, "-", and a uniform draw below 2^31 - 1
// left-padded with "0" to 8 digits (longer draws are not cut), both decimal.
[[nodiscard]] QString newClipboardTicketId();

// Stores a ticket valid 300000 ms for the normalised text as the
// controller's issued ticket and returns it.
InternalClipboardTicket issueClipboardTicket(platform::richtext::RichTextController& controller,
                                             const QString& plainText);
// Stores a further ticket valid 10000 ms, with the mode, as the recorded
// ticket, and clears legacyUsed.
InternalClipboardTicket recordClipboardTicket(platform::richtext::RichTextController& controller,
                                              LegacyCompatMode mode, const QString& plainText);

}  // namespace content::clipboard
