/*
 * Edits clue embeds inside stored rich text by decoding it to an op list, changing ops and writing
 * it back. Stripping walks the ops once and lets stripActionForInsert decide for each embed
 * whether the op stays, goes or is rewritten. Placing tries its steps from most to least exact:
 * the recorded op index, the recorded offset carried over a diff, then the last line break. A step
 * that returns none hands over to the next one, so their order in placeRecordedEmbed matters.
 */
#include "solution_flow/model/proposition_block_embed.h"

#include "content/format/delta_readers.h"
#include "content/format/plain_text.h"
#include "content/format/proposition_embeds.h"
#include "content/format/stored_documents.h"
#include "content/format/stored_json.h"
#include "platform/json/json_text.h"
#include "solution_flow/model/condition_text.h"
#include "solution_flow/model/stored_delta.h"

namespace solution_flow::model {

namespace format = content::format;
using platform::richtext::Delta;

namespace {

// An op list the delta parser refuses and a delta that is not a document both give none, so
// placeOverChange only diffs two documents.
std::optional<Delta> documentOf(const Json& ops) {
    try {
        Delta doc = Delta::fromJson(ops);
        if (!doc.isDocument()) return std::nullopt;
        return doc;
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

// Stops at the end of the list, so an index equal to the op count gives the whole length. With op
// lengths 2, 1 and 1, index 2 gives 3. The sum saturates instead of overflowing.
qint64 lengthBefore(const Json& ops, std::size_t index) {
    qint64 offset = 0;
    for (std::size_t i = 0; i < index && i < ops.size(); ++i) offset = saturatingAdd(offset, deltaOpLength(ops[i]));
    return offset;
}

// Plain text inserts and malformed ops cite nothing; only an object insert is looked into.
bool opCites(const Json& op, const QString& clueId) {
    const Json* insert = op.is_object() ? format::member(op, "insert") : nullptr;
    return insert && insert->is_object() && embedMatchesProposition(*insert, clueId);
}

// Steps 2: the text is as recorded.
std::optional<PlacedEmbedText> placeIntoUnchanged(const QString& current, const PropositionEmbedPlacement& placement,
                                                  const QString& clueId) {
    auto read = readStoredDeltaOps(current);
    if (!read) return std::nullopt;
    Json& ops = read->ops;
    // An index equal to the op count is valid and appends: with three ops, 0 to 3 are accepted and
    // 4 leaves the work to the next step.
    if (placement.opIndex < 0 || placement.opIndex > static_cast<qint64>(ops.size())) return std::nullopt;
    const auto index = static_cast<std::size_t>(placement.opIndex);
    // The embed never left (its removal found nothing to strip): putting it
    // in again would show the card twice.
    if (index < ops.size() && opCites(ops[index], clueId)) return PlacedEmbedText{current, placement.offset};
    ops.insert(ops.begin() + static_cast<std::ptrdiff_t>(index), placement.embedOp);
    // The text is the recorded one, so the recorded offset is returned without being recomputed.
    return PlacedEmbedText{writeStoredDeltaOps(ops, read->bareList, current), placement.offset};
}

// Step 4: the recorded offset carried over the change from the recorded
// text to the current one.
std::optional<PlacedEmbedText> placeOverChange(const QString& current, const PropositionEmbedPlacement& placement,
                                               const QString& clueId) {
    // Both texts must read as op lists, because the change is computed between the two documents;
    // legacy plain text on either side ends this step.
    const auto recorded = readStoredDeltaOps(placement.sourceText);
    const auto now = readStoredDeltaOps(current);
    if (!recorded || !now) return std::nullopt;
    const Json* insert = format::member(placement.embedOp, "insert");
    if (!insert || !insert->is_object()) return std::nullopt;
    const auto before = documentOf(recorded->ops);
    const auto after = documentOf(now->ops);
    if (!before || !after) return std::nullopt;
    try {
        // The diff runs from the recorded text to the current one, the direction in which the
        // offset has to be carried. With a recorded offset of 5, three characters typed at the
        // start give position 8, and three deleted there give 2.
        const Delta change = before->diff(*after);
        // Text typed exactly where the embed stood stays after it: an insert
        // at the position does not push it (the core's flag names the side
        // that wins at one place, and the embed was there first).
        const qint64 position = change.transformPosition(placement.offset, /*priority=*/true);
        // A position equal to the length is allowed and places the embed at the very end.
        if (position < 0 || position > after->length()) return std::nullopt;
        if (const auto leaf = after->opAt(position);
            leaf && leaf->op->isEmbed() && embedMatchesProposition(leaf->op->embed(), clueId))
            return PlacedEmbedText{current, position};
        Delta placing;
        // Retaining up to the position leaves everything before it untouched, and composing keeps
        // the rest of the document after the embed.
        placing.retain(position).insertEmbed(*insert);
        const Delta composed = after->compose(placing);
        return PlacedEmbedText{writeStoredDeltaOps(composed.toJson(), recorded->bareList, current), position};
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

// Step 5: before the last op that is exactly a line break, or at the end.
PlacedEmbedText placeBeforeLastLineBreak(const std::optional<QString>& current,
                                         const PropositionEmbedPlacement& placement) {
    if (auto read = readStoredDeltaOps(current); read && !read->ops.empty()) {
        Json& ops = read->ops;
        // Starts as the end of the list, which is where the embed goes when no op matches.
        std::size_t index = ops.size();
        for (std::size_t i = ops.size(); i-- > 0;) {
            const Json* insert = ops[i].is_object() ? format::member(ops[i], "insert") : nullptr;
            // Only an op whose whole text is one line break counts. For the ops "abc", "\n" and
            // "d\n" the search skips the last one and stops at index 1, which gives offset 3. The
            // string test comes first because the result of textOf is dereferenced unchecked.
            if (insert && insert->is_string() && *format::textOf(*insert) == QStringLiteral("\n")) {
                index = i;
                break;
            }
        }
        const qint64 offset = lengthBefore(ops, index);
        ops.insert(ops.begin() + static_cast<std::ptrdiff_t>(index), placement.embedOp);
        return PlacedEmbedText{writeStoredDeltaOps(ops, read->bareList, current), offset};
    }
    // Text that reads as an empty op list does not come in here; it is replaced by the new
    // document at the end.
    if (current && !current->isEmpty() && !readStoredDeltaOps(current)) {
        // Legacy plain text: read as a document so that the author's text
        // stays, the embed before its final line break.
        const Delta doc = format::documentFromStoredText(*current);
        // The position below is the length minus one, so an empty document must not get there.
        // Stored text "abc" becomes a document of length 4 with its line break, and the embed goes
        // in at 3.
        if (doc.length() > 0) {
            // Not tested for null here: placeRecordedEmbed has already turned away an op without
            // an insert.
            const Json* insert = format::member(placement.embedOp, "insert");
            Delta placing;
            const Json* attributes = format::member(placement.embedOp, "attributes");
            placing.retain(doc.length() - 1)
                .insertEmbed(*insert, attributes && attributes->is_object() ? *attributes : Json());
            return PlacedEmbedText{documentJson(doc.compose(placing)), doc.length() - 1};
        }
    }
    // Nothing to preserve is left at this point, so the embed and a closing line break form a new
    // document.
    Json ops = Json::array({placement.embedOp, Json{{"insert", "\n"}}});
    return PlacedEmbedText{format::encodeJsonText(ops), 0};
}

}  // namespace

// The data is encoded once, so the embed holds a snapshot of the clue and does not follow later
// edits. A clue without content gets an explicit null, which keeps the key present.
PropositionBlockEmbed PropositionBlockEmbed::fromProposition(const models::SolutionProposition& clue) {
    const QString plain = propositionPlainText(clue);
    Json data = Json::object();
    data["id"] = clue.id().toUtf8();
    data["plainText"] = plain;
    data["text"] = plain;
    data["contentDelta"] = clue.contentDelta() ? Json(*clue.contentDelta()) : Json(nullptr);
    return PropositionBlockEmbed{format::encodeJsonText(data)};
}

Json PropositionBlockEmbed::data() const { return format::decodeJsonObjectOrEmpty(Json(dataText)); }

QString PropositionBlockEmbed::propositionIdOf() const {
    // Kept in a local because member returns a pointer into it, which would dangle if the decoded
    // object were a temporary.
    const Json value = data();
    const Json* id = format::member(value, "id");
    if (!id || id->is_null()) return {};
    return format::textFormOf(*id);
}

Json PropositionBlockEmbed::embedValue() const { return Json{{kType, dataText}}; }

std::optional<QString> citedPropositionId(const Json& insertValue) {
    const auto payload = format::propositionPayloadOfEmbed(insertValue);
    if (!payload) return std::nullopt;
    return format::propositionIdOfEmbedValue(*payload);
}

// The emptiness test keeps an embed without an id from matching an empty clueId.
bool embedMatchesProposition(const PropositionBlockEmbed& embed, const QString& clueId) {
    const QString id = embed.propositionIdOf();
    return !id.isEmpty() && id.compare(clueId, Qt::CaseInsensitive) == 0;
}

bool embedMatchesProposition(const Json& insertValue, const QString& clueId) {
    if (!insertValue.is_object()) return false;
    const auto id = citedPropositionId(insertValue);
    return id && id->compare(clueId, Qt::CaseInsensitive) == 0;
}

// Looks at the direct shape first. A direct entry that is not null decides alone, and the custom
// payload is then not examined.
PropositionInsertStripAction stripActionForInsert(const Json& insert, const QSet<QString>& clueIds) {
    using Action = PropositionInsertStripAction;
    if (clueIds.isEmpty() || !insert.is_object()) return Action::keep;
    // The set lookup is exact, unlike the comparison in embedMatchesProposition, so clueIds must
    // hold lower-case texts.
    const auto cites = [&](const Json& payload) {
        const auto id = format::propositionIdOfEmbedValue(payload);
        return id && clueIds.contains(*id);
    };
    if (const Json* direct = format::member(insert, "proposition"); direct && !direct->is_null())
        return cites(*direct) ? Action::removeOp : Action::keep;
    const Json* custom = format::member(insert, "custom");
    if (!custom) return Action::keep;
    // A custom payload may be a map or JSON text. Both are brought to one decoded form here, and
    // text that is empty or does not decode leaves the insert as it is.
    std::optional<Json> payload;
    if (custom->is_object())
        payload = *custom;
    else if (const auto text = format::textOf(*custom); text && !text->isEmpty())
        payload = format::tryDecodeStoredJson(*text);
    if (!payload || !payload->is_object()) return Action::keep;
    const Json* entry = format::member(*payload, "proposition");
    if (!entry || !cites(*entry)) return Action::keep;
    // A payload of "proposition" alone would be left empty, so the whole op goes; with a second
    // entry beside it, only the "proposition" entry goes.
    return payload->size() > 1 ? Action::modifyInsert : Action::removeOp;
}

// Works on a copy and returns it unchanged when there is no custom payload or it does not decode
// to an object.
Json removePropositionFromCustomInsert(const Json& insert) {
    Json out = insert;
    const Json* custom = format::member(insert, "custom");
    if (!custom) return out;
    if (custom->is_object()) {
        out["custom"].erase("proposition");
        return out;
    }
    const auto text = format::textOf(*custom);
    if (!text || text->isEmpty()) return out;
    auto decoded = format::tryDecodeStoredJson(*text);
    if (!decoded || !decoded->is_object()) return out;
    decoded->erase("proposition");
    out["custom"] = format::encodeJsonText(*decoded);
    return out;
}

std::optional<QString> stripPropositionEmbeds(const std::optional<QString>& text, const QSet<QString>& clueIds) {
    if (!text || text->isEmpty() || clueIds.isEmpty()) return text;
    const auto read = readStoredDeltaOps(text);
    if (!read) return text;
    Json ops = Json::array();
    bool changed = false;
    for (const auto& op : read->ops) {
        const Json* insert = op.is_object() ? format::member(op, "insert") : nullptr;
        if (!insert || !insert->is_object()) {
            ops.push_back(op);
            continue;
        }
        switch (stripActionForInsert(*insert, clueIds)) {
        case PropositionInsertStripAction::removeOp: changed = true; break;
        case PropositionInsertStripAction::modifyInsert: {
            // The whole op is copied and only its insert replaced, so that its other members, such
            // as attributes, survive.
            Json modified = op;
            modified["insert"] = removePropositionFromCustomInsert(*insert);
            ops.push_back(std::move(modified));
            changed = true;
            break;
        }
        case PropositionInsertStripAction::keep: ops.push_back(op); break;
        }
    }
    // Returns the original string instead of a re-encoded one, so a text without matching embeds
    // keeps its exact form.
    if (!changed) return text;
    // If the writer refuses the ops, the original text comes back with its embeds still in it.
    try {
        return writeStoredDeltaOps(ops, read->bareList, text);
    } catch (const platform::Failure&) {
        return text;
    }
}

std::optional<PlacedEmbedText> placeRecordedEmbed(const std::optional<QString>& currentText,
                                                  const PropositionEmbedPlacement& placement) {
    const Json* insert = format::member(placement.embedOp, "insert");
    if (!insert || insert->is_null()) return std::nullopt;
    const QString clueId = citedPropositionId(*insert).value_or(QString());
    const QString current = currentText.value_or(QString());
    try {
        // A failure here does not end the attempt: anchorGone stays false for an unchanged text,
        // so placeOverChange is tried next.
        if (current == placement.sourceText)
            if (auto placed = placeIntoUnchanged(current, placement, clueId)) return placed;
        bool anchorGone = false;
        // When the anchor text has vanished from the current plain text, the carried offset is not
        // used and the embed goes before the last line break. An empty anchor, as for an embed
        // with no text before it, does not count as gone.
        if (current != placement.sourceText) {
            const QString anchor = placement.anchorText.trimmed();
            anchorGone = !anchor.isEmpty() && !format::deltaJsonToPlainText(current).contains(anchor);
        }
        if (!anchorGone)
            if (auto placed = placeOverChange(current, placement, clueId)) return placed;
        return placeBeforeLastLineBreak(currentText, placement);
    } catch (const platform::Failure&) {
        // Only the canonical writer can fail here (a value it refuses): the
        // field then keeps its text.
        return std::nullopt;
    }
}

}  // namespace solution_flow::model
