/*
 * Turns an issue's target into something the workspace can open. One half works on text: it builds
 * signatures, sorts field paths into parts of a solution flow and fills the navigation request.
 * The other half finds the node and problem index, with one set of rules shared by two entry
 * points that differ in how they obtain a node's live record. Nothing here changes the target, the
 * index or the state.
 */
#include "spectrum_editor/session/locate/issue_locate_target.h"

#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QStringList>

namespace editor {

namespace {

// Absent values get a mark, so an absent text and an empty one give different signatures.
const QString kAbsent = QStringLiteral("-");

QString orAbsent(const std::optional<QString>& text) { return text ? *text : kAbsent; }
QString orAbsent(const std::optional<Uuid>& id) { return id ? id->toString() : kAbsent; }

// Blank text stays present but becomes empty, so callers test for both absent and empty.
std::optional<QString> trimmed(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return text->trimmed();
}

// A kind without a reference, or a reference of spaces, does not count. The resolution relies on
// this: the trimmed reference it compares is never empty.
bool hasScopeReference(const IssueLocateTarget& target) {
    return target.scopeKind && target.scopeRefId && !target.scopeRefId->trimmed().isEmpty();
}

// The content id a problem is known by: its content id, else its content's
// id, else its content's temporary id.
QString contentIdTextOf(const models::Problem& problem) {
    // An empty result means the problem has no usable id. It cannot match a scope reference,
    // because those are checked to be non-blank first.
    if (problem.contentId()) return problem.contentId()->toString();
    if (!problem.content()) return {};
    if (problem.content()->id()) return problem.content()->id()->toString();
    return problem.content()->tempId().value_or(QString()).trimmed();
}

}  // namespace

// The order of the parts is fixed, and the locator adds its own signature as the last one. A
// target with spectrum 7 and only the field path "refs" gives "7:-:-:refs:-:-:-:-:-".
QString IssueLocateTarget::signature() const {
    return QStringList{QString::number(spectrumId),
                       orAbsent(nodeId),
                       orAbsent(problemContentId),
                       orAbsent(fieldPath),
                       scopeKind ? protocol::enumName(*scopeKind) : kAbsent,
                       orAbsent(scopeRefId),
                       orAbsent(segmentId),
                       orAbsent(field),
                       locator ? editor::signature(*locator) : kAbsent}
        .join(QLatin1Char(':'));
}

bool IssueLocateTarget::hasNodeTarget() const { return nodeId || problemContentId || hasScopeReference(*this); }

// A segment or field is enough for a request, whatever the path says. Without them a non-blank
// path must belong to a flow: "title" gives none even when a scope is set, while "refs" gives a
// request. With a blank or absent path, a scope reference alone is enough.
std::optional<SolutionFlowFocusRequest> IssueLocateTarget::toFlowFocusRequest() const {
    const auto path = trimmed(fieldPath);
    const bool flowPath = isSolutionFlowFieldPath(path);
    const bool pointsAtSegment = segmentId || field;
    // This test must come before the scope test below, or a scope reference would let a path
    // outside the flow through.
    if (path && !path->isEmpty() && !flowPath && !pointsAtSegment) return std::nullopt;
    if (!pointsAtSegment && !flowPath && !hasScopeReference(*this)) return std::nullopt;
    // The request's path is never empty: a target without one names the whole flow.
    return SolutionFlowFocusRequest{
        .segmentId = segmentId,
        .field = field,
        .fieldPath = path && !path->isEmpty() ? *path : QStringLiteral("solutionFlow")};
}

// Absent and empty fields look the same here, unlike in the target's signature. Quotes and
// snippets are free text, so the separators are control characters rather than punctuation that
// such text often holds.
QString signature(const IssueFieldLocator& locator) {
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    return QStringList{text(locator.fieldPath), text(locator.quote), locator.keywords.join(QChar(0x1F)),
                       text(locator.snippet), text(locator.assetKey), text(locator.mediaType),
                       text(locator.contentKind)}
        .join(QChar(0x1E));
}

// Several spellings lead to one group, compared exactly and with case after trimming:
// "outputDelta" and "solutionFlow.output" both give "output". The bare "solutionFlow" has no
// group, though it is a flow path.
std::optional<QString> flowFieldGroupOfPath(const std::optional<QString>& path) {
    const auto p = trimmed(path);
    if (!p || p->isEmpty()) return std::nullopt;
    const auto is = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (*p == QLatin1String(name)) return true;
        return false;
    };
    if (is({"narrativeDelta", "solutionFlow.narrative"})) return QStringLiteral("narrative");
    if (is({"derivationDelta", "solutionFlow.derivation"})) return QStringLiteral("derivation");
    if (is({"outputDelta", "solutionFlow.output"})) return QStringLiteral("output");
    // The prefixes end in a dot, so "matchClaims.0" belongs to this group but "matchClaimsOld"
    // does not.
    if (is({"solutionFlow.currentConditions", "currentConditionsDelta", "matchClaims"}) ||
        p->startsWith(QLatin1String("matchClaims.")) || p->startsWith(QLatin1String("solutionFlow.evidence.")))
        return QStringLiteral("matchClaims");
    if (is({"propositionLedger.contentDelta", "propositionIds", "propositions", "solutionFlow.proposition",
            "solutionFlow.propositionContent"}))
        return QStringLiteral("propositions");
    return std::nullopt;
}

// Accepts a grouped path and also the three names that concern the flow without naming one of its
// groups.
bool isSolutionFlowFieldPath(const std::optional<QString>& path) {
    const auto p = trimmed(path);
    if (!p || p->isEmpty()) return false;
    return flowFieldGroupOfPath(p) || *p == QLatin1String("solutionFlow") || *p == QLatin1String("refs") ||
           *p == QLatin1String("edges");
}

// The field path is passed on as it stands, while the flow focus carries the trimmed one.
IssueNavigationRequest navigationRequestFor(const IssueLocateTarget& target, std::int64_t requestId,
                                            std::optional<int> problemIndex) {
    return {.requestId = requestId,
            .problemIndex = problemIndex,
            .fieldPath = target.fieldPath,
            .flowFocus = target.toFlowFocusRequest(),
            .locator = target.locator};
}

namespace {

// The rules of a resolution. `Live` gives the live record of a node the
// index or the node list holds.
template <class Live, class Lookup>
std::optional<ResolvedIssueLocation> resolveWith(const MindMapIndex& index, const Live& live, const Lookup& lookup,
                                                 const std::vector<NodePtr>& nodes, const IssueLocateTarget& target) {
    // An unknown content id does not end the search; the scope and the node id still get their
    // turn.
    if (target.problemContentId)
        if (auto slot = index.findProblemSlot(*target.problemContentId))
            return ResolvedIssueLocation{live(std::move(slot->first)), slot->second};
    if (hasScopeReference(target)) {
        const QString ref = target.scopeRefId->trimmed();
        // A section scope names a node and so yields no problem index. Any other kind is searched
        // for among the problems' content ids, and the answer carries the position inside that
        // node: a match on the second problem gives index 1. The first match in list order wins.
        if (*target.scopeKind == models::SolutionFlowScopeKind::section) {
            for (const auto& node : nodes)
                if (node->id().toString() == ref) return ResolvedIssueLocation{live(node), std::nullopt};
        } else {
            for (const auto& node : nodes) {
                const auto& problems = node->problems();
                for (std::size_t i = 0; i < problems.size(); ++i)
                    if (contentIdTextOf(*problems[i]) == ref)
                        return ResolvedIssueLocation{live(node), static_cast<int>(i)};
            }
        }
    }
    // The node id comes last because it cannot say which problem is meant. A target with both ids
    // therefore opens the exact problem when that can be found.
    if (target.nodeId)
        if (auto node = lookup(*target.nodeId)) return ResolvedIssueLocation{std::move(node), std::nullopt};
    return std::nullopt;
}

}  // namespace

std::optional<ResolvedIssueLocation> resolveIssueLocateTargetNode(const MindMapIndex& index,
                                                                  const std::function<NodePtr(const Uuid&)>& lookup,
                                                                  const std::vector<NodePtr>& nodes,
                                                                  const IssueLocateTarget& target) {
    // When the lookup has no record, the node from the index or list is used, so a place already
    // found is not lost. The node id rule has no such fallback and gives none.
    const auto live = [&](NodePtr node) {
        NodePtr found = lookup(node->id());
        return found ? found : node;
    };
    return resolveWith(index, live, lookup, nodes, target);
}

std::optional<ResolvedIssueLocation> resolveIssueLocateTargetInState(const EditMindmapState& state,
                                                                     const IssueLocateTarget& target) {
    // The state's index and node list are built from its own snapshot, so
    // what they hold is already live: no second lookup per answer.
    const auto live = [](NodePtr node) { return node; };
    const auto lookup = [&](const Uuid& id) { return state.findNode(id); };
    return resolveWith(state.mindMapIndex(), live, lookup, state.snapshot().nodes().vector(), target);
}

}  // namespace editor
