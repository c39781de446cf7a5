/*
 * Tests the small helpers around an editing session: its id, the choice between a cached draft and
 * the server's copy, lock errors, log texts, stored flags, remarks and layouts, sheet sizes, grid
 * lines and content id lookups. Most tests are tables of inputs and expected results run through
 * one loop, which prints the row's name or input on a mismatch. The flow builders in the middle
 * serve the draft hint test, and the failure class serves the lock error test. The tests share no
 * state and can run in any order.
 */
#include "spectrum_editor/session/helpers/backup_timestamp.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"
#include "spectrum_editor/session/helpers/draft_load.h"
#include "spectrum_editor/session/helpers/grid_lines.h"
#include "spectrum_editor/session/helpers/lock_errors.h"
#include "spectrum_editor/session/helpers/ref_target_node.h"
#include "spectrum_editor/session/helpers/sheet_constraints.h"
#include "spectrum_editor/session/helpers/workflow_values.h"
#include "spectrum_editor/session/helpers/workspace_layout.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include "fixtures.h"
#include "platform/core/failure.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"
#include "support/solution_flow/seeded_flow_builder.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;
using models::SolutionFlowScopeKind;

// A local stand-in with the server client's text form, so that the edit
// model's tests need no link to it.
class FakeRpcException : public platform::Failure {
public:
    // The message goes to the base class and is read back through message(); the status is kept
    // here because the text form needs it.
    FakeRpcException(int status, QString message) : Failure(std::move(message)), status_(status) {}
    [[nodiscard]] QString kind() const override { return QStringLiteral("RpcException"); }
    [[nodiscard]] QString toString() const override {
        // For status -1 and the text "No answer" this gives "RpcException(-1): No answer", the
        // case the lock error test expects to be classed as a network error.
        return QStringLiteral("RpcException(%1): %2").arg(status_).arg(message());
    }

private:
    int status_;
};

TEST(EditorSessionIdTest, TheRouteIdTrimmedOrANewUuid) {
    EXPECT_EQ(resolveEditorSessionId(QStringLiteral("  abc ")), QStringLiteral("abc"));
    // An absent id and one of blanks are treated alike: both get a new Uuid.
    for (const auto& blank : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        const QString made = resolveEditorSessionId(blank);
        EXPECT_EQ(made.size(), 36);
        // Index 14 is the first digit of the third group (8 digits, a dash, 4 digits, a dash),
        // where a Uuid carries its version.
        EXPECT_EQ(made[14], QLatin1Char('4'));
        // A second call must give another id, so the value is made afresh and not remembered.
        EXPECT_NE(made, resolveEditorSessionId(blank));
    }
}

// The defaults make a segment that passes as a stem head. A test spoils one property at a time:
// logical = false gives a narrative segment, and another key drops the stem prefix.
models::Ptr<models::SolutionSegment> stemSegment(int n, bool logical = true, const char* key = "stem-analysis:x") {
    return models::SolutionSegment::create(
        {.id = id(n),
         .role = models::SolutionSegmentRole::main,
         .type = logical ? models::SolutionSegmentType::logical : models::SolutionSegmentType::narrative,
         .matchClaims = std::vector<models::Ptr<models::SolutionMatchClaim>>{},
         .stepKey = QString::fromLatin1(key)});
}

// The flow id is fixed at id(900) because the expected hints in the test below end with it.
FlowPtr flowWith(SolutionFlowScopeKind kind, std::vector<SegmentPtr> segments, std::vector<EdgePtr> edges) {
    return models::SolutionFlow::create({.id = id(900),
                                         .scopeKind = kind,
                                         .scopeRefId = QStringLiteral("c"),
                                         .segments = std::move(segments),
                                         .edges = std::move(edges),
                                         .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{}});
}

EdgePtr link(int from, int to) {
    return models::SolutionSegmentEdge::create(
        {.fromSegmentId = id(from), .toSegmentId = id(to), .edgeType = models::SolutionSegmentEdgeType::next});
}

TEST(CachedDraftFlowHintTest, FlowsThatNeedTheServersCopy) {
    // A hint is a reason followed by the id of the flow concerned, so the expected texts are put
    // together from the same id that flowWith uses.
    const QString stemHead = QStringLiteral("problem-flow-missing-stem-head:") + id(900).toString();
    const QString legacy = QStringLiteral("legacy-topology-no-edges:") + id(900).toString();
    struct Case {
        const char* name;
        std::vector<FlowPtr> flows;
        std::optional<QString> hint;
    };
    // In the first row just the head needs the stem key: segment 2 has the key "x" but follows 1.
    // In the second row the edge comes from 9, which is not in the flow, so 1 and 2 both count as
    // heads and the stem head is missing. The edge rule for sections applies from more than one
    // segment on: three without edges give a hint, a single one does not.
    const Case cases[] = {
        {"a logical stem head",
         {flowWith(SolutionFlowScopeKind::problem, {stemSegment(1), stemSegment(2, true, "x")}, {link(1, 2)})},
         std::nullopt},
        {"two heads",
         {flowWith(SolutionFlowScopeKind::problem, {stemSegment(1), stemSegment(2)}, {link(9, 2)})},
         stemHead},
        {"a narrative head", {flowWith(SolutionFlowScopeKind::problem, {stemSegment(1, false)}, {})}, stemHead},
        {"a head without the stem key",
         {flowWith(SolutionFlowScopeKind::problem, {stemSegment(1, true, "s")}, {})},
         stemHead},
        {"a problem flow without segments is skipped",
         {flowWith(SolutionFlowScopeKind::problem, {}, {})},
         std::nullopt},
        {"a section flow without edges",
         {flowWith(SolutionFlowScopeKind::section, {stemSegment(1), stemSegment(2), stemSegment(3)}, {})},
         legacy},
        {"one section segment", {flowWith(SolutionFlowScopeKind::section, {stemSegment(1)}, {})}, std::nullopt},
        // The large flow the stand-in seeds: with a second head, every cached
        // copy of the author's spectrum would be fetched again on open.
        {"the seeded 300-segment flow", {testing_support::buildSeededFlow({.segments = 300})}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each row gets a draft of its own with one plain node, so the flows are what decides the
        // hint.
        const auto draft = editSpectrum(spectrum({node(1)}, ids({1}), c.flows));
        EXPECT_EQ(cachedDraftFlowHint(*draft), c.hint) << c.name;
    }
}

TEST(DraftLoadDecisionTest, TheDecisionTable) {
    using Outcome = DraftLoadOutcome;
    // A row sets the facts that matter to it; the others keep the defaults of DraftLoadFacts.
    struct Case {
        const char* name;
        DraftLoadFacts facts;
        Outcome outcome;
    };
    // Equal versions use the cached draft unless a hint asks for the server's copy. With different
    // versions the unsynchronised work decides: with it the conflict is raised and the draft kept,
    // without it the server's copy is fetched. The last two rows pair a missing entry version with
    // cloud version 0, so that a missing version is not taken for an equal one.
    const Case cases[] = {
        {"no entry", {.entryPresent = false, .cloudVersion = 5}, Outcome::fetch},
        {"same version", {.entryPresent = true, .entryVersion = 5, .cloudVersion = 5}, Outcome::useCachedDraft},
        {"same version, hint",
         {.entryPresent = true, .entryVersion = 5, .cloudVersion = 5, .hintPresent = true},
         Outcome::fetch},
        // The server copy would silently replace unsynchronised work: its own
        // outcome, so that the loader keeps the file it replaces.
        {"same version, hint, unsynchronised work",
         {.entryPresent = true,
          .entryVersion = 5,
          .cloudVersion = 5,
          .hintPresent = true,
          .entryHasUnsyncedChanges = true},
         Outcome::fetchReplacingUnsyncedWork},
        {"newer cloud, unsynchronised work",
         {.entryPresent = true, .entryVersion = 5, .cloudVersion = 6, .entryHasUnsyncedChanges = true},
         Outcome::raiseConflictThenUseCachedDraft},
        {"newer cloud, clean", {.entryPresent = true, .entryVersion = 5, .cloudVersion = 6}, Outcome::fetch},
        {"no entry version, unsynchronised work",
         {.entryPresent = true, .cloudVersion = 0, .entryHasUnsyncedChanges = true},
         Outcome::raiseConflictThenUseCachedDraft},
        {"no entry version, clean", {.entryPresent = true, .cloudVersion = 0}, Outcome::fetch},
    };
    for (const auto& c : cases) EXPECT_EQ(decideDraftLoad(c.facts), c.outcome) << c.name;
}

TEST(LockErrorTest, ClassifiesInOrder) {
    // Wraps a server error of the given type and text the way a caller would have caught it, since
    // classifyLockError takes an exception_ptr.
    const auto serverError = [](models::ErrorType type, const QString& message) {
        return std::make_exception_ptr(
            protocol::ErrorRecordFailure(models::ServerException::create({.message = message, .errorType = type})));
    };
    struct Case {
        const char* name;
        std::exception_ptr error;
        LockErrorKind kind;
    };
    // The type alone does not settle the result: NotFoundError is a conflict with the lock
    // mismatch text and unknown with another. The session text counts in a plain StateError too,
    // so the wording is looked at outside server errors as well. For the Rpc failure the status
    // decides, -1 against 500.
    const Case cases[] = {
        {"no answer", std::make_exception_ptr(FakeRpcException(-1, QStringLiteral("No answer"))),
         LockErrorKind::network},
        {"another status", std::make_exception_ptr(FakeRpcException(500, QStringLiteral("x"))), LockErrorKind::unknown},
        {"invalid operation", serverError(models::ErrorType::InvalidOperationError, QStringLiteral("x")),
         LockErrorKind::conflict},
        {"lock mismatch text", serverError(models::ErrorType::NotFoundError, QStringLiteral("锁不匹配")),
         LockErrorKind::conflict},
        {"another session text",
         std::make_exception_ptr(platform::StateError(QStringLiteral("另一个编辑会话正在编辑"))),
         LockErrorKind::conflict},
        {"not found", serverError(models::ErrorType::NotFoundError, QStringLiteral("not found")),
         LockErrorKind::unknown},
        {"a plain exception", std::make_exception_ptr(std::runtime_error("boom")), LockErrorKind::unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyLockError(c.error), c.kind) << c.name;
}

TEST(LogTextTest, ShortenForLogAndBackupTimestamp) {
    // The limit is 17 characters although the cut keeps 16: a text of 17 stays whole, and one of
    // 18 becomes its first 16 and three dots.
    EXPECT_EQ(shortenForLog(QStringLiteral("12345678901234567")), QStringLiteral("12345678901234567"));
    EXPECT_EQ(shortenForLog(QStringLiteral("123456789012345678")), QStringLiteral("1234567890123456..."));
    EXPECT_EQ(shortenForLog(id(1).toString()), id(1).toString().left(16) + QStringLiteral("..."));

    // Built in local time so that the expected text holds in whatever time zone the test runs; the
    // UTC value below is the same instant.
    const QDateTime local(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::LocalTime);
    EXPECT_EQ(backupTimestamp(local), QStringLiteral("20250304_050607"));
    EXPECT_EQ(backupTimestamp(local.toUTC()), QStringLiteral("20250304_050607"));  // shown in local time
}

TEST(WorkflowValuesTest, FlagsReadTogglesAndWrites) {
    // The spectrum's number is part of the key, so each spectrum has its own stored entry.
    EXPECT_EQ(workflowFlagsKey(7), QStringLiteral("workflow_flags_7"));
    EXPECT_EQ(workflowRemarksKey(7), QStringLiteral("workflow_remarks_7"));
    struct Case {
        const char* name;
        std::optional<QString> stored;
        FlaggedNodeIds flags;
    };
    // Whatever is not a list of texts reads as no flags. One wrong element discards the whole
    // list: ["a",1] does not yield "a". Repeated ids collapse into one.
    const Case cases[] = {
        {"absent", std::nullopt, {}},
        {"null", QStringLiteral("null"), {}},
        {"a list", QStringLiteral("[\"a\",\"b\",\"a\"]"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"an object", QStringLiteral("{\"a\":1}"), {}},
        {"a non-text element", QStringLiteral("[\"a\",1]"), {}},
        {"not JSON", QStringLiteral("[\"a\""), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseFlaggedNodeIds(c.stored), c.flags) << c.name;

    // toggledFlag returns the changed set, so the result has to be assigned back. The first toggle
    // of an id adds it and the second takes it out again.
    auto flags = toggledFlag({}, QStringLiteral("n1"));
    flags = toggledFlag(flags, QStringLiteral("n2"));
    EXPECT_EQ(encodeFlaggedNodeIds(flags), QStringLiteral("[\"n1\",\"n2\"]"));
    flags = toggledFlag(toggledFlag(flags, QStringLiteral("n1")), QStringLiteral("n2"));
    EXPECT_EQ(encodeFlaggedNodeIds(flags), QStringLiteral("[]"));  // an empty list, not nothing
}

TEST(WorkflowValuesTest, RemarksReadSetAndWrite) {
    // Null and the empty text are not remarks and drop out, while the number 2 is kept as the text
    // "2". So "b" and "c" vanish and two entries remain.
    EXPECT_EQ(
        parseWorkflowRemarks(QStringLiteral("{\"a\":\"x\",\"b\":null,\"c\":\"\",\"d\":2}")),
        (WorkflowRemarks{{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("d"), QStringLiteral("2")}}));
    // A list and a text cut short both read as no remarks, without an exception.
    EXPECT_TRUE(parseWorkflowRemarks(QStringLiteral("[1]")).empty());
    EXPECT_TRUE(parseWorkflowRemarks(QStringLiteral("{")).empty());

    auto remarks = withRemark({}, QStringLiteral("a"), QStringLiteral("  "));  // blanks are a remark
    remarks = withRemark(remarks, QStringLiteral("b"), QStringLiteral("y"));
    // Setting a remark again replaces it: the blanks stored for "a" give way to "z".
    remarks = withRemark(remarks, QStringLiteral("a"), QStringLiteral("z"));
    EXPECT_EQ(encodeWorkflowRemarks(remarks), QStringLiteral("{\"a\":\"z\",\"b\":\"y\"}"));
    // The empty text and nullopt both remove the entry, in line with the reader, which skips empty
    // and null values.
    remarks = withRemark(remarks, QStringLiteral("a"), QString());
    remarks = withRemark(remarks, QStringLiteral("b"), std::nullopt);
    EXPECT_EQ(encodeWorkflowRemarks(remarks), QStringLiteral("{}"));
}

TEST(WorkspaceLayoutTest, StoredValues) {
    // "triple" is still accepted as a stored value and reads as dual.
    EXPECT_EQ(parseWorkspaceLayout(QStringLiteral("triple")), WorkspaceLayout::dual);
    EXPECT_EQ(parseWorkspaceLayout(QStringLiteral("single")), WorkspaceLayout::single);
    // The comparison is case-sensitive; an unknown text gives no value rather than a default,
    // which leaves the fallback to applyStoredLayout.
    EXPECT_FALSE(parseWorkspaceLayout(QStringLiteral("Single")));
    EXPECT_FALSE(parseWorkspaceLayout(QString()));
    EXPECT_EQ(parseSplitRatios(QStringLiteral("[1,2]")), (std::vector<double>{1.0, 2.0}));
    // One element that is not a number rejects the whole list, as do an object and a text cut
    // short.
    EXPECT_FALSE(parseSplitRatios(QStringLiteral("[0.5,\"x\"]")));
    EXPECT_FALSE(parseSplitRatios(QStringLiteral("{\"a\":1}")));
    EXPECT_FALSE(parseSplitRatios(QStringLiteral("[0.5")));
    EXPECT_EQ(encodeSplitRatios({0.42, 0.58}), QStringLiteral("[0.42,0.58]"));

    const WorkspaceLayoutState defaults;
    EXPECT_EQ(defaults.layout, WorkspaceLayout::dual);
    EXPECT_EQ(defaults.splitRatios, (std::vector<double>{0.42, 0.58}));
    // With nothing stored the state passes through unchanged.
    EXPECT_EQ(applyStoredLayout(defaults, std::nullopt, std::nullopt), defaults);
    // nullopt leaves a field as it is, so this state has the single layout with the default
    // ratios.
    const auto single = defaults.copyWith(WorkspaceLayout::single, std::nullopt);
    // The two stored values are judged apart: "DUAL" is not recognised, so the layout stays
    // single, while the valid ratios still replace the old ones.
    EXPECT_EQ(applyStoredLayout(single, QStringLiteral("DUAL"), QStringLiteral("[0.3,0.7]")),
              (WorkspaceLayoutState{WorkspaceLayout::single, {0.3, 0.7}}));
}

TEST(SheetConstraintsTest, SideSheetsAndBottomSheets) {
    struct Case {
        double width;
        double maxWidth;
    };
    // The width is scaled by 0.88 below 600 and by 0.72 from there on, then held between 280 and
    // 420. 400 gives 352; 300 gives 264 and is raised to 280; 1000 gives 720 and is cut to 420.
    // For 250 the lower limit of 280 would be wider than the screen, so the sheet gets 250.
    const Case cases[] = {{400, 352}, {300, 280}, {1000, 420}, {250, 250}, {600, 420}, {599, 420}, {500, 420}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(sheetBoxConstraints(QSizeF(c.width, 800), SheetSide::leftToRight).maxWidth,
                         std::min(c.maxWidth, std::clamp(c.width * (c.width >= 600 ? 0.72 : 0.88), 280.0, 420.0)))
            << c.width;
    EXPECT_DOUBLE_EQ(sheetBoxConstraints(QSizeF(400, 800), SheetSide::leftToRight).maxWidth, 352);
    // A side sheet is limited in width alone and a bottom sheet in height alone; the free
    // direction is infinite.
    EXPECT_TRUE(std::isinf(sheetBoxConstraints(QSizeF(400, 800), SheetSide::leftToRight).maxHeight));
    const auto bottom = sheetBoxConstraints(QSizeF(400, 800), SheetSide::bottomToTop);
    // 640 is 0.8 of the height of 800.
    EXPECT_DOUBLE_EQ(bottom.maxHeight, 640);
    EXPECT_TRUE(std::isinf(bottom.maxWidth));
}

TEST(GridLinesTest, PositionsEvery40FromTheOffset) {
    // Walks the lazy range to its end, so it suits small extents; the huge one at the end of the
    // test is stepped by hand.
    const auto collect = [](double extent, double offset) {
        std::vector<double> positions;
        for (const double p : gridLinePositions(extent, offset)) positions.push_back(p);
        return positions;
    };
    // The offset is reduced to its remainder by 40: 95 leaves 15, and the lines follow at 55 and
    // 95.
    EXPECT_EQ(collect(100, 95), (std::vector<double>{15, 55, 95}));
    // A negative offset wraps to a remainder of zero or more: -10 becomes 30.
    EXPECT_EQ(collect(100, -10), (std::vector<double>{30, 70}));
    // The end is exclusive: an extent of 80 has lines at 0 and 40 but none at 80.
    EXPECT_EQ(collect(80, -40), (std::vector<double>{0, 40}));
    EXPECT_TRUE(collect(0, 5).empty());
    EXPECT_TRUE(collect(-3, 5).empty());
    // Lazy: taking the first positions of a huge extent costs nothing more.
    auto positions = gridLinePositions(1e18, 0);
    // Only two positions are worked out here. Building the full list would need 1e18 / 40 entries,
    // so a version that fills a container first could not pass.
    auto it = positions.begin();
    ++it;
    EXPECT_EQ(*it, 40);
}

TEST(ContentIdCandidatesTest, CandidatesAndTrimmedLookups) {
    // The blanks around the first key are deliberate: lookups have to find it both as written and
    // trimmed.
    const ProblemIdMapping mapping({{QStringLiteral(" t1 "), id(50)}, {QStringLiteral("t2"), id(51)}});
    EXPECT_EQ(lookupByTrimmedKey(mapping, QStringLiteral(" t1 ")), id(50));
    EXPECT_EQ(lookupByTrimmedKey(mapping, QStringLiteral("t1")), id(50));  // by trimmed comparison
    // Trimming applies to the text looked up as well as to the stored key.
    EXPECT_EQ(lookupByTrimmedKey(mapping, QStringLiteral("t2 ")), id(51));
    // A blank text finds nothing, even though trimming is applied to it too.
    EXPECT_FALSE(lookupByTrimmedKey(mapping, QStringLiteral("  ")));
    EXPECT_FALSE(lookupByTrimmedKey({}, QStringLiteral("t1")));

    EXPECT_EQ(contentIdCandidates({}, QStringLiteral("x")), std::vector{QStringLiteral("x")});
    // The mapping is used in both directions. A content id brings up the temporary id that points
    // to it, in trimmed form, and in the next check a temporary id brings up its content id. The
    // text asked for comes first, exactly as given.
    EXPECT_EQ(contentIdCandidates(mapping, id(50).toString().toUpper()),
              (std::vector{id(50).toString().toUpper(), QStringLiteral("t1")}));
    EXPECT_EQ(contentIdCandidates(mapping, QStringLiteral("t2")),
              (std::vector{QStringLiteral("t2"), id(51).toString()}));
}

TEST(RefTargetNodeTest, ContentIdsDirectlyOrThroughAliases) {
    // Both problems are known by content id alone, so the index has to find their nodes without
    // any content.
    const auto index = MindMapIndex::build(
        {.nodes = std::vector{problemNode(1, {problemById(50)}), problemNode(2, {problemById(51)})}});
    const ProblemIdMapping aliases({{QStringLiteral("old"), id(51)}});
    EXPECT_EQ(resolveRefTargetNode(index, {}, id(50).toString()), id(1));
    // Takes two steps: the alias "old" leads to id(51), and the index finds that content in node
    // 2.
    EXPECT_EQ(resolveRefTargetNode(index, aliases, QStringLiteral("old")), id(2));
    // The same text without the alias mapping finds nothing, which shows that the match above came
    // through the alias.
    EXPECT_FALSE(resolveRefTargetNode(index, {}, QStringLiteral("old")));
    EXPECT_FALSE(resolveRefTargetNode(index, aliases, QStringLiteral("nothing")));
}

}  // namespace
}  // namespace editor
