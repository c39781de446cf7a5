/*
 * Sorts clues into titled sections by the place they come from, narrows those sections by a typed
 * query, lists the clues a document embeds and decides how a clue row reacts to a tap. Grouping
 * runs in two passes: clues are first bucketed under a string key, then the buckets are taken out
 * in display order and given their titles. The query is applied last, to finished sections, so the
 * count in a title covers the whole section and not just the matching clues.
 */
#include "solution_flow/model/proposition_picker.h"

#include "content/format/delta_readers.h"
#include "content/format/stored_json.h"
#include "solution_flow/model/proposition_origin.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/stored_delta.h"

#include <unordered_map>

namespace solution_flow::model {

namespace format = content::format;

namespace {

// Neither key can collide with a segment's key, because those start with "segment:".
const QString kUnplaced = QStringLiteral("unplaced");
const QString kUnclassified = QStringLiteral("unclassified");

QString countedTitle(const QString& label, std::size_t count) {
    return label + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

}  // namespace

// Reads the content first, like propositionDisplayText, but returns its plain text where that one
// returns the JSON.
QString propositionSearchText(const models::SolutionProposition& clue) {
    if (const auto content = nonBlankCanonicalDeltaJson(clue.contentDelta())) return trimmedPlainText(content);
    return clue.text().trimmed();
}

std::vector<PropositionSourceGroup> groupPropositionsBySource(const models::SolutionFlow& flow, const Ledger& clues,
                                                              const QString& query, const StepLabels& segmentLabels) {
    std::vector<PropositionSourceGroup> sections;
    if (clues.empty()) return sections;
    // Built once for the whole list, because its constructor gathers the references of the entire
    // flow.
    const PropositionOriginResolver origins(flow);
    std::vector<QString> keys;  // first-seen order
    std::unordered_map<QString, PropositionSourceGroup> byKey;
    for (const auto& clue : clues) {
        QString key;
        std::optional<Uuid> segmentId;
        // An unplaced draft is not asked for its origin, so it stays in this section even if some
        // segment refers to it. An unset flag counts as false.
        if (clue->isUnplacedDraft().value_or(false)) {
            key = kUnplaced;
        } else if (const auto origin = origins.originOf(clue->id())) {
            key = QStringLiteral("segment:") + origin->toString();
            segmentId = origin;
        } else {
            key = kUnclassified;
        }
        // For a key already present the existing group stays as it is and just gains the clue. The
        // title is left empty until the final count is known.
        auto [at, added] = byKey.try_emplace(key, PropositionSourceGroup{key, {}, segmentId, {}});
        if (added) keys.push_back(key);
        at->second.propositions.push_back(clue);
    }
    // Moves a section out and erases its key, so a second call for the same key does nothing. A
    // label X with 3 clues becomes "X (3)".
    const auto take = [&](const QString& key, const QString& label) {
        const auto at = byKey.find(key);
        if (at == byKey.end()) return;
        at->second.title = countedTitle(label, at->second.propositions.size());
        sections.push_back(std::move(at->second));
        byKey.erase(at);
    };
    // Segments step by step: a step's segments side by side, in flow order.
    for (const auto& segment : orderedFlowSegments(flow))
        take(QStringLiteral("segment:") + segment->id().toString(), segmentLabelOrUnnamed(segmentLabels, segment->id()));
    take(kUnplaced, QStringLiteral("未落点"));
    take(kUnclassified, QStringLiteral("未归类来源"));
    // Picks up sections that the ordered segments did not claim, in first-seen order, so that no
    // clue drops out of the list. Keys already taken are gone from the map and are passed over.
    for (const auto& key : keys) {
        const auto at = byKey.find(key);
        if (at == byKey.end()) continue;
        take(key, at->second.segmentId ? segmentLabelOrUnnamed(segmentLabels, *at->second.segmentId)
                                       : QStringLiteral("未归类来源"));
    }

    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) return sections;
    std::vector<PropositionSourceGroup> found;
    for (auto& section : sections) {
        // The title includes the count, so the query 3 also matches a section titled "X (3)".
        bool matches = section.title.toLower().contains(needle);
        for (const auto& clue : section.propositions) {
            if (matches) break;
            matches = propositionSearchText(*clue).toLower().contains(needle);
        }
        if (matches) found.push_back(std::move(section));
    }
    return found;
}

QSet<QString> propositionIdsInDocument(const platform::richtext::Delta& document) {
    QSet<QString> ids;
    for (const auto& op : document.ops()) {
        // Text runs and embeds that are not objects cannot hold a clue entry. An entry that does
        // not decode to a map, or has no id, is passed over without an error.
        if (!op.isEmbed() || !op.embed().is_object()) continue;
        const Json* entry = format::member(op.embed(), "proposition");
        if (!entry) continue;
        const auto data = format::decodeJsonMapLoose(*entry);
        if (!data) continue;
        const Json* id = format::member(*data, "id");
        if (!id || id->is_null()) continue;
        // Lower-casing makes one id written in two cases a single element, so lookups must use
        // lower-case text too.
        ids.insert(format::textFormOf(*id).toLower());
    }
    return ids;
}

PropositionRowTap traceOrNote(const models::SolutionFlow& flow, const models::SolutionProposition& clue) {
    if (!clue.isUnplacedDraft().value_or(false)) return PropositionRowTap::trace;
    // Introductions count in neither number, so an unplaced clue that a segment merely introduces
    // still gets the note.
    const auto counts = countPropositionRefs(flow, clue.id());
    return counts.embedRefs == 0 && counts.conditionRefs == 0 ? PropositionRowTap::noteNoOccurrence
                                                              : PropositionRowTap::trace;
}

}  // namespace solution_flow::model
