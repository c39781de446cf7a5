/*
 * Resolves findings to places in the flow without keeping state between calls. A must-fix issue is
 * first reshaped into a clue reference, from which the finer evidence locator can then be built. A
 * warning is read from its own locator instead, and leads to a ledger clue or a segment. A nullopt
 * result means that the finding names no such place.
 */
#include "solution_flow/model/flow_issue_locate.h"

#include "solution_flow/model/flow_records.h"

#include <QStringList>

namespace solution_flow::model {

PropositionRef propositionRefOfIssue(const PropositionReferenceIssue& issue) {
    return {.propId = issue.propositionId,
            .stepKey = QString(),
            .segId = issue.segmentId,
            .field = issue.field,
            .source = issue.source,
            .stagePath = issue.stagePath,
            .evidenceIndex = issue.evidenceIndex};
}

std::optional<editor::IssueFieldLocator> premiseEvidenceLocator(const PropositionRef& ref) {
    // Both optionals are dereferenced below, so either one missing ends here. Stage path {0, 2}
    // with evidence index 1 gives "propositionEvidenceLocator:0.2:1".
    if (ref.field != PropositionRefFieldKind::premiseDelta || !ref.stagePath || !ref.evidenceIndex) return std::nullopt;
    QStringList stages;
    for (const int index : *ref.stagePath) stages.push_back(QString::number(index));
    editor::IssueFieldLocator locator;
    locator.fieldPath = kPremiseEvidenceFieldPath;
    locator.contentKind =
        kPremiseEvidenceLocatorPrefix + stages.join(u'.') + u':' + QString::number(*ref.evidenceIndex);
    return locator;
}

bool isPropositionFieldPath(const QString& path) {
    return path == QLatin1String("propositions") || path == QLatin1String("propositionLedger") ||
           path.startsWith(QLatin1String("propositionLedger."));
}

std::optional<Uuid> ledgerClueIdOfPath(const QString& path) {
    static const QString prefix = QStringLiteral("propositionLedger.");
    if (!path.startsWith(prefix)) return std::nullopt;
    const auto rest = QStringView(path).mid(prefix.size());
    // Without a second dot indexOf gives -1, and left(-1) returns the whole rest, so a path that
    // ends with the id is read too.
    const auto id = rest.left(rest.indexOf(u'.'));
    if (id.isEmpty()) return std::nullopt;
    // A field name in the id's place, as in "propositionLedger.contentDelta", fails the UUID parse
    // and gives none.
    return parseUuidOrNone(id.toString());
}

bool isLocatableWarning(const ValidationIssue& issue) {
    const auto& locator = issue.locator;
    // A step key of blanks counts as no step key.
    if (locator.segmentId || (locator.stepKey && !locator.stepKey->trimmed().isEmpty())) return true;
    const auto& path = locator.fieldPath;
    static const QStringList clueGroup{QStringLiteral("propositions"), QStringLiteral("propositionIds"),
                                       QStringLiteral("propositionLedger.contentDelta"),
                                       QStringLiteral("solutionFlow.proposition"),
                                       QStringLiteral("solutionFlow.propositionContent")};
    return clueGroup.contains(path) || isPropositionFieldPath(path);
}

std::optional<Uuid> ledgerClueOfWarning(const models::SolutionFlow& flow, const ValidationIssue& issue) {
    const QString path = issue.locator.fieldPath.trimmed();
    // An id in the path wins and is not looked up in the ledger, so the caller may get an id the
    // flow does not hold.
    if (const auto id = ledgerClueIdOfPath(path)) return id;
    if (path != kUnplacedPropositionFieldPath) return std::nullopt;
    // This warning's path carries no id, so the clue is recognised by building each unplaced
    // draft's message again and comparing the texts. Of two drafts with equal messages the earlier
    // in the ledger is returned.
    for (const auto& clue : ledgerOf(flow))
        if (clue->isUnplacedDraft().value_or(false) && unplacedPropositionMessage(*clue) == issue.message) return clue->id();
    return std::nullopt;
}

std::optional<Uuid> segmentOfWarning(const models::SolutionFlow& flow, const ValidationIssue& issue) {
    if (issue.locator.segmentId) return issue.locator.segmentId;
    if (!issue.locator.stepKey) return std::nullopt;
    const auto key = issue.locator.stepKey->trimmed();
    for (const auto& segment : flow.segments())
        if (segmentStepKey(*segment) == key) return segment->id();
    return std::nullopt;
}

}  // namespace solution_flow::model
