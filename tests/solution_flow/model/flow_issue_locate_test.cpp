/*
 * Checks three lookups that turn a validation result into a place to open. A proposition issue
 * becomes a reference, and a premise reference then becomes a field path with a locator string. A
 * warning counts as locatable or not by its field path, segment and step key, and a ledger path
 * gives up the uuid of its clue. The tests build their own input and share no state.
 */
#include "solution_flow/model/flow_issue_locate.h"

#include <gtest/gtest.h>

namespace {

using namespace solution_flow::model;

// Where a premise's must-fix item opens: the stage path and the item, only
// for a premise and only with both.
TEST(FlowIssueLocate, APremiseReferenceNamesItsEvidenceAndNothingElseDoes) {
    // Starts with all that a locator needs; the steps below take away one condition at a time.
    PropositionReferenceIssue issue{.segmentId = protocol::Uuid::v4(),
                                    .propositionId = protocol::Uuid::v4(),
                                    .source = PropositionRefSourceType::premiseEmbedRef,
                                    .field = PropositionRefFieldKind::premiseDelta,
                                    .stagePath = std::vector<int>{0, 2},
                                    .evidenceIndex = 1};
    const auto ref = propositionRefOfIssue(issue);
    EXPECT_EQ(ref.segId, issue.segmentId);
    EXPECT_TRUE(ref.stepKey.isEmpty());
    EXPECT_FALSE(ref.hostPropId);
    const auto locator = premiseEvidenceLocator(ref);
    ASSERT_TRUE(locator);
    EXPECT_EQ(locator->fieldPath, QStringLiteral("matchClaims.stages.evidences.premiseDelta"));
    // The stage path {0, 2} is joined with a dot, and the evidence index 1 follows after a colon.
    EXPECT_EQ(locator->contentKind, QStringLiteral("propositionEvidenceLocator:0.2:1"));
    issue.evidenceIndex.reset();
    EXPECT_FALSE(premiseEvidenceLocator(propositionRefOfIssue(issue)));
    // The index is put back first, so only the changed field kind can cause this refusal.
    issue.evidenceIndex = 1;
    issue.field = PropositionRefFieldKind::derivation;
    EXPECT_FALSE(premiseEvidenceLocator(propositionRefOfIssue(issue)));
}

TEST(FlowIssueLocate, AWarningCanBeChosenWhenItNamesAStepOrAClueField) {
    struct Case {
        const char* path;
        bool segment;
        const char* stepKey;
        bool locatable;
    };
    // The ledger path counts bare or followed by a dot, so "propositionLedgers" with its extra
    // letter does not match. "narrativeDelta" needs a segment to be found, and a step key of two
    // spaces counts as none.
    for (const auto& c : {Case{"propositionLedger", false, nullptr, true}, Case{"propositionLedger.x.contentDelta", false, nullptr, true},
                          Case{"propositionLedgers", false, nullptr, false}, Case{"narrativeDelta", false, nullptr, false},
                          Case{"narrativeDelta", true, nullptr, true}, Case{"edges", false, "step:2", true},
                          Case{"solutionFlow.propositionContent", false, nullptr, true}, Case{"edges", false, "  ", false}}) {
        ValidationIssue issue{.message = QStringLiteral("m")};
        issue.locator.fieldPath = QString::fromLatin1(c.path);
        if (c.segment) issue.locator.segmentId = protocol::Uuid::v4();
        if (c.stepKey) issue.locator.stepKey = QString::fromLatin1(c.stepKey);
        EXPECT_EQ(isLocatableWarning(issue), c.locatable) << c.path;
    }
}

TEST(FlowIssueLocate, TheClueOfALedgerPathIsItsUuidOrNone) {
    const auto id = protocol::Uuid::v4();
    // The uuid is the part between the first dot and the next one, or the end of the path.
    EXPECT_EQ(ledgerClueIdOfPath(QStringLiteral("propositionLedger.") + id.toString() + QStringLiteral(".contentDelta")), id);
    EXPECT_EQ(ledgerClueIdOfPath(QStringLiteral("propositionLedger.") + id.toString()), id);
    EXPECT_FALSE(ledgerClueIdOfPath(QStringLiteral("propositionLedger..contentDelta")));
    EXPECT_FALSE(ledgerClueIdOfPath(QStringLiteral("propositionLedger.not-a-uuid")));
    EXPECT_FALSE(ledgerClueIdOfPath(QStringLiteral("propositions")));
}

}  // namespace
