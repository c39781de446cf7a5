/*
 * Checks a solution flow and reports two kinds of findings: warnings about its structure, clues
 * and steps, and must-fix issues for clues used in a step that does not introduce them.
 * validateSolutionFlow works out the collapsed flow, graph index, labels and references once and
 * passes them to the checks together with one text cache. The narrower entry points build just
 * what their single check reads. The functions at the end gather the child node ids that a claim's
 * target is tested against.
 */
#include "solution_flow/model/flow_checks.h"

#include "solution_flow/model/delta_text_cache.h"
#include "solution_flow/model/segment_graph.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <set>
#include <unordered_map>

namespace solution_flow::model {

namespace {

using Source = PropositionRefSourceType;

// What one check call works out once and every check reads.
struct CheckContext {
    // The members are references and own nothing, so a context must not outlive the call that
    // builds it.
    const models::SolutionFlow& flow;  // collapsed
    const SegmentGraphIndex& index;    // of that flow
    const FlowValidationOptions& options;
    const StepLabels& labels;
    const PropositionRefIndex& refs;
    DeltaTextCache& texts;
};

void structureWarnings(const models::SolutionFlow& flow, const SegmentGraphIndex& index,
                       std::vector<ValidationIssue>& issues) {
    if (flow.segments().size() <= 1) return;
    const auto warn = [&](const QString& message) {
        issues.push_back(flowWarning(flow, message, QStringLiteral("edges")));
    };
    // Without edges each step would be both a start and an end, and the counts below would add two
    // more warnings for the same cause.
    if (index.edges().empty()) {
        warn(QStringLiteral("结构断链：多个步骤之间缺少连接。"));
        return;
    }
    int starts = 0;
    int ends = 0;
    for (const auto& id : index.segmentIds) {
        // Each comparison adds 0 or 1. With A to B and a lone C, the starts are A and C and the
        // ends B and C, so both "multiple" warnings appear.
        starts += index.graph.inDegreeOf(id) == 0;
        ends += index.graph.outDegreeOf(id) == 0;
    }
    if (starts == 0) warn(QStringLiteral("结构异常：缺少初始步骤。"));
    if (starts >= 2) warn(QStringLiteral("结构异常：存在多个起点，请保持唯一起点。"));
    if (ends == 0) warn(QStringLiteral("结构异常：缺少最终结论步骤。"));
    if (ends >= 2) warn(QStringLiteral("结构异常：存在多个终点，请通过主干收束为唯一终点。"));
    // The counts alone miss some cycles: A to B, B to C, C back to B and C to D has one start and
    // one end. A bare ring of two steps has neither and gets three warnings.
    if (hasFlowCycle(index)) warn(QStringLiteral("结构异常：存在环路，步骤必须是有向无环图。"));
}

void emptyPropositionWarnings(const models::SolutionFlow& flow, const PropositionRefIndex& refs,
                              DeltaTextCache& texts, std::vector<ValidationIssue>& issues) {
    for (const auto& clue : ledgerOf(flow)) {
        const auto counts = refs.counts(clue->id());
        // A clue without text matters only once an embed or a condition shows it; one that is
        // merely in the ledger gives no warning.
        if (counts.embedRefs + counts.conditionRefs == 0) continue;
        if (propositionHasText(*clue, texts)) continue;
        const PropositionRef* target = nullptr;
        for (const auto position : refs.positionsOf(clue->id())) {
            const auto& ref = refs.all()[position];
            // Takes the first reference that lies in a step, so the warning can lead there.
            // References from the ledger's own texts and from link data are passed over; when
            // nothing else is left, the warning points at the ledger.
            if (ref.source != Source::ledgerEmbedRef && ref.source != Source::linkMeta && ref.segId) {
                target = &ref;
                break;
            }
        }
        const QString message = QStringLiteral("存在未填写内容的线索");
        issues.push_back(target ? flowWarning(flow, message, propositionRefFieldPath(target->field), target->segId)
                                : flowWarning(flow, message, QStringLiteral("propositionLedger")));
    }
}

void segmentWarnings(const CheckContext& context, const models::SolutionSegment& segment, const QString& label,
                     const std::optional<Uuid>& head, std::vector<ValidationIssue>& issues) {
    // The stem analysis segment is exempt from every requirement below, including the narrative
    // one.
    if (editor::isStemAnalysisSegment(context.flow, segment, head)) return;
    const QString stepKey = segmentStepKey(segment);
    const auto warn = [&](const QString& text, const QString& fieldPath) {
        issues.push_back(flowWarning(context.flow, label + text, fieldPath, segment.id(), stepKey));
    };
    // Both questions are needed, as they differ on odd lists: a lone null insert has plain text
    // but is blank, and so is a lone retain. Either answer is enough to call the field empty.
    const auto plainTextIsEmpty = [&](const std::optional<QString>& text) {
        return !text || context.texts.isBlank(text) || !context.texts.hasPlainText(text);
    };
    if (segment.type() == models::SolutionSegmentType::narrative) {
        if (plainTextIsEmpty(segment.narrativeDelta()))
            warn(QStringLiteral("：缺少“叙述内容”。"), QStringLiteral("narrativeDelta"));
        // A narrative step needs neither a claim nor a derivation, so the checks below do not
        // apply to it.
        return;
    }
    if (segment.matchClaims().empty()) {
        warn(QStringLiteral("：缺少“命中子题型”。"), QStringLiteral("matchClaims"));
    } else {
        // Only the first claim names the child the reader drills into.
        const auto& claim = *segment.matchClaims().front();
        const QString targetPath = QStringLiteral("matchClaims.targetSubtypeNodeId");
        if (!claim.targetSubtypeNodeId()) {
            // A token stands in for a missing node id only when the options allow it and it is
            // more than blanks; otherwise the target counts as not chosen.
            const bool tokenTarget = context.options.allowTokenTargets && claim.targetNodeToken() &&
                                     !claim.targetNodeToken()->trimmed().isEmpty();
            if (!tokenTarget) warn(QStringLiteral("：未选择“命中子题型”。"), targetPath);
        } else if (context.options.childNodeIds && !context.options.childNodeIds->contains(*claim.targetSubtypeNodeId())) {
            // Reached only when the options carry a set of child ids; without one any chosen node
            // passes.
            warn(QStringLiteral("：命中子题型必须是当前节点的直接子节点。"), targetPath);
        }
    }
    if (plainTextIsEmpty(segment.derivationDelta()))
        warn(QStringLiteral("：缺少“") + stripTrailingFullWidthColon(QStringLiteral("推导：")) + QStringLiteral("”。"),
             QStringLiteral("derivationDelta"));
}

std::vector<ValidationIssue> flowWarnings(const CheckContext& context) {
    std::vector<ValidationIssue> issues;
    // A flow without segments gets no warnings at all, not even for unplaced or empty clues.
    if (context.flow.segments().empty()) return issues;
    structureWarnings(context.flow, context.index, issues);
    checkUnplacedPropositions(context.flow, issues);
    emptyPropositionWarnings(context.flow, context.refs, context.texts, issues);
    const auto head = headOf(context.index);
    for (const auto& [segment, label] : labelledSegments(context.flow, context.labels))
        segmentWarnings(context, *segment, label, head, issues);
    return issues;
}

std::vector<PropositionReferenceIssue> referenceIssues(const models::SolutionFlow& flow,
                                                       const std::vector<PropositionRef>& refs,
                                                       const StepLabels& labels) {
    std::vector<PropositionReferenceIssue> issues;
    if (refs.empty()) return issues;
    std::unordered_set<Uuid> ledgerIds;
    for (const auto& clue : ledgerOf(flow)) ledgerIds.insert(clue->id());
    // Holds pointers to the id lists inside the segments, so the flow must stay alive through the
    // loop. If two segments share an id, the first one's list counts.
    std::unordered_map<Uuid, const std::vector<Uuid>*> introduced;
    for (const auto& segment : flow.segments()) introduced.try_emplace(segment->id(), &propositionIdsOf(*segment));
    // Pairs of clue and segment already reported. A clue quoted three times in one step gives one
    // issue, placed at the first of the three.
    std::set<std::pair<Uuid, Uuid>> reported;
    for (const auto& ref : refs) {
        if (ref.source != Source::conditionRef && ref.source != Source::premiseEmbedRef &&
            ref.source != Source::segmentEmbedRef)
            continue;
        // Only references inside a step to a clue the ledger still holds are judged; one to a clue
        // that is gone is passed over here.
        if (!ref.segId || !ledgerIds.contains(ref.propId)) continue;
        const auto intro = introduced.find(*ref.segId);
        if (intro != introduced.end() && containsId(*intro->second, ref.propId)) continue;
        // Entered last, after all the exclusions, so only a reference that really gives an issue
        // claims its pair.
        if (!reported.emplace(ref.propId, *ref.segId).second) continue;
        const QString where = ref.source == Source::segmentEmbedRef ? QStringLiteral("正文") : QStringLiteral("条件");
        issues.push_back(PropositionReferenceIssue{
            .segmentId = *ref.segId,
            .propositionId = ref.propId,
            .source = ref.source,
            .field = ref.field,
            .message = segmentLabelOrUnnamed(labels, *ref.segId) + QStringLiteral("：") + where +
                       QStringLiteral("引用了未引入此环节的线索 (") + ref.propId.toString().left(16) +
                       QStringLiteral("…)，请先引入该线索或移除引用。"),
            .stagePath = ref.stagePath,
            .evidenceIndex = ref.evidenceIndex});
    }
    return issues;
}

}  // namespace

SolutionFlowCheckReport validateSolutionFlow(const FlowPtr& flow, const FlowValidationOptions& options) {
    // Declared first because the collapse, the collector and the checks all work through it and it
    // must outlive them. Sharing it means that a text common to both flows is read once.
    DeltaTextCache texts;
    const FlowPtr collapsed = collapseEmptyMergeSegments(flow, texts);
    const auto index = SegmentGraphIndex::build(collapsed->segments(), collapsed->edges());
    // The labels of a flow are those of its collapsed form, so both the
    // warnings and the must-fix messages use the one map.
    const StepLabels labels = stepLabelsOfCollapsedFlow(*collapsed, index);
    // The collapsed flow keeps the segment records of the flow: each
    // segment's references are collected once for both.
    SegmentRefsCollector collector(texts);
    // take is the collector's last call either way. With nothing collapsed it is the only one;
    // otherwise collect comes first, as the flow given is still to be gathered below.
    const PropositionRefIndex collapsedRefs(*collapsed, collapsed == flow ? collector.take(*collapsed)
                                                                          : collector.collect(*collapsed));
    SolutionFlowCheckReport report;
    // The warnings describe the collapsed flow, while the must-fix issues below read the flow as
    // given, so a reference in a segment the collapse left out can still be reported.
    report.issueReport.issues = flowWarnings({*collapsed, index, options, labels, collapsedRefs, texts});
    // Two calls, not one over a conditional: an lvalue and a prvalue arm
    // would make the conditional copy every reference of the flow.
    report.mustFix = collapsed == flow ? referenceIssues(*flow, collapsedRefs.all(), labels)
                                       : referenceIssues(*flow, collector.take(*flow), labels);
    return report;
}

SolutionFlowCheckReport validateSolutionFlow(const FlowPtr& flow,
                                             const std::optional<std::unordered_set<Uuid>>& childNodeIds,
                                             bool allowTokenTargets) {
    return validateSolutionFlow(flow, FlowValidationOptions{childNodeIds, allowTokenTargets});
}

// Gives the warnings only, without the must-fix references. The two options come in the opposite
// order from validateSolutionFlow, which matters when a call is moved from one to the other.
SolutionFlowIssueReport checkSolutionFlow(const FlowPtr& flow, bool allowTokenTargets,
                                          const std::optional<std::unordered_set<Uuid>>& childNodeIds) {
    DeltaTextCache texts;
    const FlowPtr collapsed = collapseEmptyMergeSegments(flow, texts);
    const auto index = SegmentGraphIndex::build(collapsed->segments(), collapsed->edges());
    const StepLabels labels = stepLabelsOfCollapsedFlow(*collapsed, index);
    const PropositionRefIndex refs(*collapsed, texts);
    const FlowValidationOptions options{childNodeIds, allowTokenTargets};
    return {flowWarnings({*collapsed, index, options, labels, refs, texts})};
}

// Works on the flow exactly as given, with no collapse first, so an empty merge segment still
// counts in the starts and ends.
void checkFlowStructure(const models::SolutionFlow& flow, std::vector<ValidationIssue>& issues) {
    structureWarnings(flow, SegmentGraphIndex::build(flow.segments(), flow.edges()), issues);
}

QString unplacedPropositionMessage(const models::SolutionProposition& clue) {
    QString name = clue.text().trimmed();
    if (name.isEmpty()) name = QStringLiteral("未命名线索");
    return QStringLiteral("线索「") + name + QStringLiteral("」尚未落点到任何环节，学习侧不会展示。");
}

void checkUnplacedPropositions(const models::SolutionFlow& flow, std::vector<ValidationIssue>& issues) {
    for (const auto& clue : ledgerOf(flow)) {
        // A clue whose flag was never set counts as placed and is skipped.
        if (!clue->isUnplacedDraft().value_or(false)) continue;
        issues.push_back(flowWarning(flow, unplacedPropositionMessage(*clue), kUnplacedPropositionFieldPath));
    }
}

void checkEmptyPropositions(const models::SolutionFlow& flow, std::vector<ValidationIssue>& issues) {
    DeltaTextCache texts;
    emptyPropositionWarnings(flow, PropositionRefIndex(flow, texts), texts, issues);
}

void checkSegmentRequirements(const models::SolutionFlow& flow, const models::SolutionSegment& segment,
                              const QString& label, const FlowValidationOptions& options,
                              std::vector<ValidationIssue>& issues) {
    DeltaTextCache texts;
    // The labels here and the references below stay empty because segmentWarnings reads neither:
    // the caller supplies the label. A check added there that needs them would find nothing
    // through this entry point.
    const StepLabels labels;
    const auto index = SegmentGraphIndex::build(flow.segments(), flow.edges());
    const PropositionRefIndex refs(flow, std::vector<PropositionRef>{});
    segmentWarnings({flow, index, options, labels, refs, texts}, segment, label, headOf(index), issues);
}

std::vector<PropositionReferenceIssue> checkPropositionReferences(const FlowPtr& flow) {
    DeltaTextCache texts;
    const StepLabels labels = solutionStepLabels(flow, texts);
    return referenceIssues(*flow, collectPropositionRefs(*flow, texts), labels);
}

ValidationIssue flowWarning(const models::SolutionFlow& flow, const QString& message, const QString& fieldPath,
                            const std::optional<Uuid>& segmentId, const std::optional<QString>& stepKey) {
    // The severity is fixed at warning and the scope comes from the flow. With no segment or step
    // key the issue belongs to the flow as a whole.
    return ValidationIssue{.message = message,
                           .source = IssueSource::solutionFlow,
                           .severity = IssueSeverity::warning,
                           .locator = IssueLocator{.scopeKind = flow.scopeKind(),
                                                   .scopeRefId = flow.scopeRefId(),
                                                   .segmentId = segmentId,
                                                   .stepKey = stepKey,
                                                   .fieldPath = fieldPath}};
}

QString stripTrailingFullWidthColon(const QString& text) {
    // Removes one full-width colon at most: "推导：" becomes "推导", and a text that ends in an ASCII
    // colon is returned unchanged.
    return text.endsWith(QChar(0xFF1A)) ? text.chopped(1) : text;
}

const std::vector<models::Ptr<models::ServerNode>>& childrenOf(const editor::MindMapIndex& index,
                                                              const models::ServerNode& node) {
    return index.childrenOf(node);
}

std::vector<models::Ptr<models::ServerNode>> childNodesIncludingPending(const editor::MindMapIndex& index,
                                                                       const models::ServerNode& node) {
    // Returns a copy of the list, whereas childrenOf hands out a reference.
    return childrenOf(index, node);
}

std::unordered_set<Uuid> childNodeIdsIncludingPending(const editor::MindMapIndex& index,
                                                      const models::ServerNode& node) {
    std::unordered_set<Uuid> ids;
    for (const auto& child : childrenOf(index, node)) ids.insert(child->id());
    return ids;
}

std::unordered_set<Uuid> directChildIdsForValidation(const editor::MindMapIndex& index,
                                                     const models::ServerNode& node) {
    return childNodeIdsIncludingPending(index, node);
}

FlowValidationOptions buildFlowValidationOptions(const editor::EditMindmapState* state,
                                                 const models::ServerNode& node) {
    // No set, rather than an empty one: an empty set would turn down every chosen target, while
    // none switches the child test off.
    if (!state) return FlowValidationOptions{std::nullopt, false};
    const auto found = state->findNode(node.id());
    // The state's own record of the node is preferred to the one passed in, which serves only when
    // the state does not know the id.
    const models::ServerNode& current = found ? *found : node;
    auto ids = directChildIdsForValidation(state->mindMapIndex(), current);
    // Joins the ids on the state's record to those from the index: A and B there with B and C here
    // allow A, B and C. A node the state does not know gets the index children alone.
    if (found)
        for (const auto& id : found->childrenIds()) ids.insert(id);
    return FlowValidationOptions{std::move(ids), false};
}

}  // namespace solution_flow::model
