#pragma once

#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/proposition_refs.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"

#include <QString>

#include <optional>

// How the flow editor turns a finding of its issues button into a place in
// the flow: the clue reference of a must-fix issue, the field path and the
// finer locator it opens, and which warnings point anywhere at all.
namespace solution_flow::model {

// The issue's clue, segment, field, source, stage path and evidence index,
// with an empty step key and neither host clue nor embed place.
[[nodiscard]] PropositionRef propositionRefOfIssue(const PropositionReferenceIssue& issue);

// A premise evidence's place, "propositionEvidenceLocator:" + the stage
// indexes joined by "." + ":" + the evidence index; none for any other
// reference or without both indexes.
[[nodiscard]] std::optional<editor::IssueFieldLocator> premiseEvidenceLocator(const PropositionRef& ref);
inline const QString kPremiseEvidenceFieldPath = QStringLiteral("matchClaims.stages.evidences.premiseDelta");
inline const QString kPremiseEvidenceLocatorPrefix = QStringLiteral("propositionEvidenceLocator:");

// "propositions", "propositionLedger" or a path beginning "propositionLedger.".
[[nodiscard]] bool isPropositionFieldPath(const QString& path);
// The clue id between "propositionLedger." and the next "."; none when it is
// empty or no UUID.
[[nodiscard]] std::optional<Uuid> ledgerClueIdOfPath(const QString& path);

// The ledger clue a warning is about: the one its field path names, else,
// for the unplaced-clue warning, the unplaced clue whose warning it is.
[[nodiscard]] std::optional<Uuid> ledgerClueOfWarning(const models::SolutionFlow& flow, const ValidationIssue& issue);

// A warning row can be chosen when its locator names a segment or a step, or
// its field path belongs to the clue group.
[[nodiscard]] bool isLocatableWarning(const ValidationIssue& issue);

// The segment a warning opens: its own, else the first of its step.
[[nodiscard]] std::optional<Uuid> segmentOfWarning(const models::SolutionFlow& flow, const ValidationIssue& issue);

}  // namespace solution_flow::model
