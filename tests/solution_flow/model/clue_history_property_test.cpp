// Random clue edits and structure steps with undo and redo, as the editor
// page makes them, on flows kept in the editor's form: evidence items built
// from their clues, condition texts from the first claims, clue embeds put
// into a derivation at a caret and the segment replaced as an edit of its
// field. Checked after every step: the ledger normaliser is idempotent and
// leaves sound id lists; a deletion undone at once puts back the clue and
// every reference; a structure step undone and redone gives back the flow;
// no text holds two embeds of one clue.
#include "flow_fixtures.h"

#include "content/format/stored_documents.h"
#include "platform/richtext/selection.h"
#include "solution_flow/model/condition_text.h"
#include "solution_flow/model/flow_history.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/model/proposition_insertion.h"
#include "solution_flow/model/proposition_ledger.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/proposition_removal.h"
#include "solution_flow/model/segment_graph.h"
#include "solution_flow/model/segment_plans.h"
#include "solution_flow/model/segment_replacement.h"
#include "solution_flow/model/stored_delta.h"
#include "spectrum_editor/session/flows/default_solution_flow.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <map>
#include <set>

namespace solution_flow::model {
namespace {

using namespace testing;
using platform::richtext::Selection;

struct Action {
    int kind = 0;  // see Page::apply
    int a = 0;
    int b = 0;
};

void showValue(const Action& action, std::ostream& out) {
    out << "{kind " << action.kind << ", " << action.a << ", " << action.b << "}";
}

Delta doc(const QString& stored) { return content::format::documentFromStoredText(stored); }

using RefShape = std::multiset<std::pair<int, int>>;  // (field, source)

RefShape refShape(const FlowPtr& f, const Uuid& clueId) {
    RefShape shape;
    for (const auto& ref : findPropositionRefs(*f, clueId)) shape.emplace(int(ref.field), int(ref.source));
    return shape;
}

// The editor page's model state, advanced by pure steps.
struct Page {
    FlowPtr flow;
    FlowStructureHistory history;

    void install(FlowPtr next) { flow = collapseEmptyMergeSegments(next); }

    const SegmentPtr& segmentAt(int n) const { return flow->segments()[static_cast<std::size_t>(n) % flow->segments().size()]; }

    // The field editor puts the clue's embed at a caret in the derivation
    // and reports the edited segment.
    void embedInDerivation(const Uuid& segmentId, const models::SolutionProposition& clue, int caret) {
        for (const auto& old : flow->segments()) {
            if (old->id() != segmentId) continue;
            if (old->derivationDelta() && old->derivationDelta()->contains(clue.id().toString())) return;
            const Delta before = doc(old->derivationDelta().value_or(QString()));
            const auto edit = insertPropositionAtSelection(before, Selection::collapsed(caret % before.length()), clue);
            const auto edited = old->copyWith({.derivationDelta = documentJson(before.compose(edit.change))});
            install(replaceSegmentInFlow(flow, old, edited).flow);
            return;
        }
    }

    // A claim edit: the first claim's items name clues, built from them,
    // and the condition text follows; recorded as a structure snapshot.
    void setClaim(const SegmentPtr& old, int pick) {
        const Ledger ledger = ledgerOf(*flow);
        if (ledger.empty()) return;
        std::vector<EvidencePtr> items{evidenceFromProposition(*ledger[static_cast<std::size_t>(pick) % ledger.size()], std::nullopt)};
        Claims claims{models::SolutionMatchClaim::create({.targetSubtypeNodeId = id(900), .stages = {stage(items)}})};
        const auto edited = old->copyWith({.currentConditionsDelta = replaceWith(conditionTextOfClaims(claims, ledger)),
                                           .matchClaims = claims});
        if (replacementRecordsSnapshot(old.get(), *edited)) history.push(FlowSnapshotEntry{flow});
        install(replaceSegmentInFlow(flow, old, edited).flow);
    }

    void undoRedoStructure() {
        const QString before = flow->toJsonText().c_str();
        const auto undone = history.popUndo(flow);
        RC_ASSERT(undone.has_value());
        install(undone->flow);
        const auto redone = history.popRedo(flow);
        RC_ASSERT(redone.has_value());
        install(redone->flow);
        RC_ASSERT(QString(flow->toJsonText().c_str()) == before);
    }

    void deleteClueAndUndo(const Uuid& clueId) {
        const auto shape = refShape(flow, clueId);
        std::set<Uuid> introducing;
        for (const auto& s : flow->segments())
            if (containsId(propositionIdsOf(*s), clueId)) introducing.insert(s->id());
        const auto entry = buildPropositionDeletedEntry(*flow, clueId);
        history.push(entry);
        install(removePropositionFromFlow(flow, clueId));
        RC_ASSERT(refShape(flow, clueId).empty());
        const auto undone = history.popUndo(flow);
        install(undone->flow);
        const auto& ledger = ledgerOf(*flow);
        RC_ASSERT(std::any_of(ledger.begin(), ledger.end(), [&](const PropositionPtr& c) { return c->id() == clueId; }));
        for (const auto& s : flow->segments())
            if (introducing.contains(s->id())) RC_ASSERT(containsId(propositionIdsOf(*s), clueId));
        for (const auto& record : entry.evidenceRecords) {
            const auto at = std::find_if(flow->segments().begin(), flow->segments().end(),
                                         [&](const SegmentPtr& s) { return s->id() == record.segmentId; });
            RC_ASSERT(at != flow->segments().end());
            const auto& item = (*at)->matchClaims()[static_cast<std::size_t>(record.claimIndex)]
                                   ->stages()[static_cast<std::size_t>(record.stagePath.front())]
                                   ->evidences()[static_cast<std::size_t>(record.evidenceIndex)];
            RC_ASSERT(item->toJsonText() == record.evidenceItem->toJsonText());
        }
        RC_ASSERT(refShape(flow, clueId) == shape);
    }

    void apply(const Action& action) {
        // Copies: installing a new flow lets the old one go.
        const SegmentPtr segment = segmentAt(action.a);
        const Ledger ledger = ledgerOf(*flow);
        const PropositionPtr someClue = ledger.empty() ? nullptr : ledger[static_cast<std::size_t>(action.b) % ledger.size()];
        switch (action.kind) {
        case 0: {  // a clue created from a field, its embed at the caret, its placements captured
            const auto created = createPropositionFromField(flow, doc(QStringLiteral("线索%1").arg(action.b)), segment->id());
            history.push(created->entry);
            install(created->flow);
            embedInDerivation(segment->id(), *created->proposition, action.b);
            recordCreatedEmbedPlacements(history, *flow, created->proposition->id());
            break;
        }
        case 1: {  // a stem clue
            const SegmentPtr stem = flow->segments().front();
            if (const auto created = createStemProposition(flow, doc(QStringLiteral("题干%1").arg(action.b)), stem->id())) {
                history.push(created->entry);
                install(created->flow);
            }
            break;
        }
        case 2: {  // a clue typed in the overlay
            if (const auto added = addPropositionFromOverlay(flow, doc(QStringLiteral("浮层%1").arg(action.b)))) {
                history.push(added->entry);
                install(added->flow);
            }
            break;
        }
        case 3: {  // an existing clue inserted into a field
            if (!someClue) break;
            if (const auto inserted = insertExistingProposition(flow, someClue, segment->id())) {
                install(inserted->flow);
                embedInDerivation(segment->id(), *inserted->target, action.b);
            }
            break;
        }
        case 4:  // a clue's content rewritten (never blank: see the note in the report)
            if (someClue) install(applyPropositionContent(flow, someClue->id(), doc(QStringLiteral("改写%1").arg(action.b))));
            break;
        case 5:  // a clue deleted, and undone at once
            if (someClue) deleteClueAndUndo(someClue->id());
            break;
        case 6:  // a claim edit
            setClaim(segment, action.b);
            break;
        case 7:
        case 8: {  // a structure step, undone and redone at once
            const auto edges = SolutionFlowGraph::build(flow->segments(), flow->edges()).edges;
            history.push(FlowSnapshotEntry{flow});
            if (action.kind == 7 || flow->segments().size() <= 1 || editor::isStemAnalysisSegment(*flow, *segment)) {
                install(applySegmentInsert(flow, planInsertNextSegment(edges, false, flow->segments(), segmentStepKey(*segment))));
            } else {
                const Uuid deleted = segment->id();
                install(applySegmentDelete(flow, deleted, planSegmentDelete(edges, deleted, flow->segments())));
            }
            undoRedoStructure();
            break;
        }
        default: {  // a plain undo or redo
            const auto step = action.a % 2 ? history.popUndo(flow) : history.popRedo(flow);
            if (step) install(step->flow);
            break;
        }
        }
    }
};

void checkLedger(const FlowPtr& f) {
    const auto normalized = normalizePropositionLedger(f);
    RC_ASSERT(normalizePropositionLedger(normalized)->toJsonText() == normalized->toJsonText());
    std::set<Uuid> clues;
    std::set<Uuid> segments;
    for (const auto& c : ledgerOf(*normalized)) clues.insert(c->id());
    for (const auto& s : normalized->segments()) segments.insert(s->id());
    for (const auto& s : normalized->segments()) {
        RC_ASSERT(isSortedUnique(propositionIdsOf(*s)));
        for (const auto& i : propositionIdsOf(*s)) RC_ASSERT(clues.contains(i));
    }
    for (const auto& c : ledgerOf(*normalized)) {
        RC_ASSERT(isSortedUnique(c->linkedSegmentIds()));
        for (const auto& i : c->linkedSegmentIds()) RC_ASSERT(segments.contains(i));
    }
}

// Each clue is put into a text once by these steps.
void checkSingleEmbeds(const FlowPtr& f) {
    for (const auto& s : f->segments()) {
        std::vector<PropositionRef> refs;
        collectSegmentPropositionRefs(*s, refs);
        std::set<std::pair<int, Uuid>> seen;
        for (const auto& ref : refs)
            if (ref.source == PropositionRefSourceType::segmentEmbedRef) RC_ASSERT(seen.emplace(int(ref.field), ref.propId).second);
    }
}

RC_GTEST_PROP(SolutionFlowClueHistoryProperty, EditsAndTheirUndoKeepTheLedgerSound, ()) {
    const bool problem = *rc::gen::arbitrary<bool>();
    Page page{editor::defaultSolutionFlow(problem ? Kind::problem : Kind::section, QStringLiteral("p1")), {}};
    // A second segment to work in.
    page.install(applySegmentInsert(page.flow, planInsertNextSegment({}, false, page.flow->segments(),
                                                                     segmentStepKey(*page.flow->segments().front()))));
    const auto count = *rc::gen::inRange<std::size_t>(0, 30);
    const auto actions = *rc::gen::container<std::vector<Action>>(
        count, rc::gen::build<Action>(rc::gen::set(&Action::kind, rc::gen::inRange(0, 10)),
                               rc::gen::set(&Action::a, rc::gen::inRange(0, 32)),
                               rc::gen::set(&Action::b, rc::gen::inRange(0, 32))));
    for (const auto& action : actions) {
        page.apply(action);
        checkLedger(page.flow);
        checkSingleEmbeds(page.flow);
    }
}

}  // namespace
}  // namespace solution_flow::model
