/*
 * Rewrites clue embeds inside a flow's stored delta texts and reports whether anything changed.
 * The flow entry point hands each segment, claim premise and ledger text to the text normaliser,
 * which decodes it, splits its ops and writes them back. Every step has a way to say "unchanged":
 * none for an op list, an equal string for a text, the same pointer for a record. The callers rely
 * on that to copy only what was really edited, so a step that returned a fresh but equal record
 * would make the whole flow look modified.
 */
#include "solution_flow/model/proposition_embed_normalization.h"

#include "content/format/delta_readers.h"
#include "content/format/proposition_embeds.h"
#include "content/format/stored_json.h"
#include "solution_flow/model/evidence_items.h"
#include "solution_flow/model/stored_delta.h"

namespace solution_flow::model {

namespace format = content::format;

namespace {

// A payload that is already a string passes through untouched; encoding it again would wrap the
// JSON text in a second layer of quotes. A map such as {"id": X} becomes one string holding its
// JSON.
Json payloadAsText(const Json& payload) {
    return payload.is_string() ? payload : Json(format::encodeJsonText(payload).toStdString());
}

// Builds a fresh op from the new insert and carries over the attributes if there are any; other
// keys of the op are not copied.
Json opWithInsert(const Json& op, Json insert) {
    Json out = Json::object();
    out["insert"] = std::move(insert);
    if (const auto attributes = op.find("attributes"); attributes != op.end()) out["attributes"] = *attributes;
    return out;
}

// A text, changed or the same object, through the normaliser.
std::optional<QString> normalizedText(const std::optional<QString>& text) {
    // None stays none and a blank text stays itself, so changedText sees no difference for either.
    if (!text || text->trimmed().isEmpty()) return text;
    return normalizePropositionEmbedsInDeltaJson(*text);
}

// Compares by content. None and an empty text count as different.
bool changedText(const std::optional<QString>& before, const std::optional<QString>& after) { return before != after; }

// Works out all texts first and copies the segment once at the end, with a patch that names just
// the fields that changed.
SegmentPtr normalizeSegment(const SegmentPtr& segment) {
    const auto derivation = normalizedText(segment->derivationDelta());
    const auto output = normalizedText(segment->outputDelta());
    const auto narrative = normalizedText(segment->narrativeDelta());
    const auto conditions = normalizedText(segment->currentConditionsDelta());
    // An item whose premise did not change is handed back as the same pointer. The result is
    // tested below as the sign that some item changed.
    auto claims = mapClaimsItems(segment->matchClaims(), [](const EvidencePtr& item) {
        const auto premise = normalizedText(item->premiseDelta());
        return changedText(item->premiseDelta(), premise) ? item->copyWith({.premiseDelta = *premise}) : item;
    });
    models::SolutionSegment::Patch patch;
    bool changed = false;
    const auto take = [&](const std::optional<QString>& before, const std::optional<QString>& after,
                          models::Replace<QString>& into) {
        if (!changedText(before, after)) return;
        // `after` holds a value here: normalizedText returns none just for none, and that case
        // counts as unchanged.
        into = *after;
        changed = true;
    };
    take(segment->derivationDelta(), derivation, patch.derivationDelta);
    take(segment->outputDelta(), output, patch.outputDelta);
    take(segment->narrativeDelta(), narrative, patch.narrativeDelta);
    take(segment->currentConditionsDelta(), conditions, patch.currentConditionsDelta);
    if (claims) {
        patch.matchClaims = std::move(*claims);
        changed = true;
    }
    // The caller compares pointers to detect an edit, so an unchanged segment must come back as
    // the one passed in.
    return changed ? segment->copyWith(patch) : segment;
}

}  // namespace

// An op without an insert, such as a delete or a retain, gives false, and so does {"insert":
// "abc"}; {"insert": {"image": X}} gives true.
bool isEmbedOperation(const Json& op) {
    const Json* insert = format::member(op, "insert");
    return insert && !insert->is_string();
}

std::optional<OpsWithForm> deltaOpsWithForm(const Json& decoded) {
    const auto ops = storedDeltaOpsOfJson(decoded);
    if (!ops) return std::nullopt;
    // `wrapped` is the inverse of `bareList`; normalizePropositionEmbedsInDeltaJson flips it back
    // when it writes.
    return OpsWithForm{!ops->bareList, ops->ops};
}

Json directPropositionEmbed(const Json& insert) {
    const auto payload = format::propositionPayloadOfEmbed(insert);
    if (!payload) return insert;
    return Json{{"proposition", payloadAsText(*payload)}};
}

// Walks the ops in order and copies those it has no reason to touch, so the relative order of the
// content is kept.
std::optional<Json> splitPropositionEmbedOps(const Json& ops) {
    if (!ops.is_array()) return std::nullopt;
    Json out = Json::array();
    bool changed = false;
    for (const auto& op : ops) {
        // An entry that is not an object is copied through instead of failing the whole list.
        const Json* insert = op.is_object() ? format::member(op, "insert") : nullptr;
        if (!insert || !insert->is_object() || !format::customPayloadHasProposition(*insert)) {
            out.push_back(op);
            continue;
        }
        // A custom payload whose clue entry is null carries no clue: splitting
        // it would keep the whole insert in the first op and repeat its other
        // entries in the second, and every later save would split it again.
        const auto payload = format::propositionPayloadOfEmbed(*insert);
        if (!payload) {
            out.push_back(op);
            continue;
        }
        changed = true;
        // With P as text, {"custom": {"proposition": P, "note": N}} gives the op {"proposition":
        // P} first, then an op with the insert that still holds the note. Both replace the one op
        // at its place.
        if (format::customPayloadMixesProposition(*insert)) {
            out.push_back(opWithInsert(op, Json{{"proposition", payloadAsText(*payload)}}));
            out.push_back(opWithInsert(op, format::removePropositionFromCustomEmbed(*insert)));
        } else {
            // Here the whole op is copied and just its insert replaced, so its attributes and
            // other keys stay.
            Json direct = op;
            direct["insert"] = directPropositionEmbed(*insert);
            out.push_back(std::move(direct));
        }
    }
    // None tells the caller to keep the original text instead of encoding an equal list again,
    // which could alter its formatting.
    if (!changed) return std::nullopt;
    return out;
}

QString normalizePropositionEmbedsInDeltaJson(const QString& text) {
    if (text.trimmed().isEmpty()) return text;
    // Only a custom payload is rewritten: a save runs this over every text of
    // every flow, most of which hold none.
    if (!mayHoldJsonKey(text, QLatin1String("custom"))) return text;
    const auto decoded = format::tryDecodeStoredJson(text);
    // A text that cannot be decoded is passed on as stored, so normalising never loses it.
    if (!decoded) return text;
    const auto form = deltaOpsWithForm(*decoded);
    if (!form || form->ops.empty()) return text;
    const auto split = splitPropositionEmbedOps(form->ops);
    if (!split) return text;
    // The original text goes along so that a wrapped object can keep its keys beside "ops".
    return writeStoredDeltaOps(*split, !form->wrapped, text);
}

FlowPtr normalizeFlowPropositionEmbeds(const FlowPtr& flow) {
    Segments segments;
    bool segmentsChanged = false;
    for (const auto& segment : flow->segments()) {
        auto normalized = normalizeSegment(segment);
        // A pointer comparison, which works because normalizeSegment returns its argument when
        // nothing changed.
        segmentsChanged |= normalized != segment;
        segments.push_back(std::move(normalized));
    }
    Ledger ledger;
    bool ledgerChanged = false;
    // A flow without a ledger leaves `ledgerChanged` false, so it does not gain an empty one.
    if (flow->propositionLedger()) {
        for (const auto& clue : *flow->propositionLedger()) {
            const auto content = normalizedText(clue->contentDelta());
            if (changedText(clue->contentDelta(), content)) {
                ledgerChanged = true;
                ledger.push_back(clue->copyWith({.contentDelta = *content}));
            } else {
                // Unchanged clues go into the new list too, since the list must be complete if
                // another clue changed.
                ledger.push_back(clue);
            }
        }
    }
    if (!segmentsChanged && !ledgerChanged) return flow;
    FlowParts parts;
    // Each part is set just when it changed; if the segments alone changed, the ledger part stays
    // unset.
    if (segmentsChanged) parts.segments = std::move(segments);
    if (ledgerChanged) parts.ledger = std::move(ledger);
    return withParts(flow, std::move(parts));
}

}  // namespace solution_flow::model
