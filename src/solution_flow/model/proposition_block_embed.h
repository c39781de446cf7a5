#pragma once

#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_refs.h"

#include "protocol/wire_enum.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The clue embed inside stored rich text: building it, reading it back,
// testing what it cites, stripping the embeds of some clues from a text, and
// putting a recorded embed back into a text that may have changed since.
namespace solution_flow::model {

// A block embed of type "proposition" whose data is the JSON text of
// {"id", "plainText", "text", "contentDelta"} (contentDelta null without
// content; the plain text, twice, is propositionPlainText).
struct PropositionBlockEmbed {
    static constexpr const char* kType = "proposition";
    QString dataText;

    [[nodiscard]] static PropositionBlockEmbed fromProposition(const models::SolutionProposition& clue);
    // The decoded data object; an empty object for anything else.
    [[nodiscard]] Json data() const;
    // The "id" entry as text, "" when absent or null.
    [[nodiscard]] QString propositionIdOf() const;
    // The insert value a document holds: {"proposition": data text}.
    [[nodiscard]] Json embedValue() const;
};

// The value cites the clue (id text compared in lower case): an embed's
// data, or an insert value in the direct or the custom-wrapped shape.
[[nodiscard]] bool embedMatchesProposition(const PropositionBlockEmbed& embed, const QString& clueId);
[[nodiscard]] bool embedMatchesProposition(const Json& insertValue, const QString& clueId);

LORVAN_ENUM(PropositionInsertStripAction, keep, modifyInsert, removeOp)
LORVAN_ENUM(PropositionEmbedOwnerKind, segment, ledger)

// Every embed of these clues (lower-case id texts) removed; a custom payload
// that also holds other entries keeps them. The same text when nothing
// changed, for null or empty text, an empty set or text that does not read.
[[nodiscard]] std::optional<QString> stripPropositionEmbeds(const std::optional<QString>& text,
                                                           const QSet<QString>& clueIds);
[[nodiscard]] PropositionInsertStripAction stripActionForInsert(const Json& insert, const QSet<QString>& clueIds);
// The insert without the "proposition" entry of its custom payload, the
// payload kept in its map or text form.
[[nodiscard]] Json removePropositionFromCustomInsert(const Json& insert);

// One recorded clue embed.
struct PropositionEmbedPlacement {
    PropositionEmbedOwnerKind ownerKind = PropositionEmbedOwnerKind::segment;
    QString ownerId;  // the owning segment's or clue's id text
    PropositionRefFieldKind fieldKind = PropositionRefFieldKind::derivation;
    qint64 opIndex = 0;
    qint64 offset = 0;    // of the embed, when recorded
    QString anchorText;   // the text inserts before it
    Json embedOp;         // the op, its embed in the direct shape
    QString sourceText;   // the field's text when recorded ("" for null)
    // Premises only.
    std::optional<int> claimIndex;
    std::optional<std::vector<int>> stagePath;
    std::optional<int> evidenceIndex;

    friend bool operator==(const PropositionEmbedPlacement&, const PropositionEmbedPlacement&) = default;
};

struct PlacedEmbedText {
    QString text;
    qint64 offset = 0;
};

// The recorded embed put into the field's current text: at its op index
// when the text is as recorded; else, when its anchor text is still there,
// at the recorded offset carried over the change; else before the last line
// break. A text that still holds the clue's card where the embed would go
// comes back as it is (no second card). Legacy plain text is read as a
// document (formula markers become formulas), so it is never lost. None only
// for a placement without an insert.
[[nodiscard]] std::optional<PlacedEmbedText> placeRecordedEmbed(const std::optional<QString>& currentText,
                                                                const PropositionEmbedPlacement& placement);

// The clue id an embed value cites, lower-case text, or none.
[[nodiscard]] std::optional<QString> citedPropositionId(const Json& insertValue);

}  // namespace solution_flow::model
