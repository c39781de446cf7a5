/*
 * Checks the copying of problem nodes and the handling of the solution flows that belong to
 * problems. A problem is known by a saved id or a temporary one, and cloneNode gives each copied
 * problem a new temporary id and returns a map from the old ids to it. Problems without embedded
 * content can't be copied and raise an exception that carries its kind. Flows are keyed by scope
 * kind and trimmed reference, and the merge, the linear scan and the index have to agree on that
 * key. A property test at the end compares the merge's change flag with a plain comparison of
 * texts.
 */
#include "spectrum_editor/session/cloning/flow_scope_index.h"
#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/cloning/node_clone.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "spectrum_editor/session/hydration/problem_content_hydration_exception.h"

#include "fixtures.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>

namespace editor {
namespace {

using namespace testing;
using models::SolutionFlowScopeKind;

TEST(ProblemSlotIdentityTest, IdsInTheirOrderOfPreference) {
    struct Case {
        const char* name;
        ProblemPtr problem;
        std::optional<QString> contentIdText;
        std::optional<QString> key;
        // Tells whether the id can be read as a UUID. This is apart from the key's prefix: a
        // temporary id in UUID form has one, yet its key still begins with temp-.
        bool hasUuid;
    };
    // Named once because the same text has to appear in the problem, the id text and the key.
    const QString uuidTemp = id(77).toString();
    // Saved ids give keys that begin with id-, temporary ones keys that begin with temp-, so the
    // two can't collide even when their texts are equal. Blanks around a temporary id are cut, and
    // one that is all blanks counts as no id, which leaves the problem without a key.
    const Case cases[] = {
        {"content id", problemById(50), id(50).toString(), QStringLiteral("id-") + id(50).toString(), true},
        {"the content's id", problem(51), id(51).toString(), QStringLiteral("id-") + id(51).toString(), true},
        {"a temporary id", problem(std::nullopt, QStringLiteral("[]"), QStringLiteral("[]"), QStringLiteral(" tmp ")),
         QStringLiteral("tmp"), QStringLiteral("temp-tmp"), false},
        {"a temporary id in UUID form", problem(std::nullopt, QStringLiteral("[]"), QStringLiteral("[]"), uuidTemp),
         uuidTemp, QStringLiteral("temp-") + uuidTemp, true},
        {"a blank temporary id",
         problem(std::nullopt, QStringLiteral("[]"), QStringLiteral("[]"), QStringLiteral("  ")), std::nullopt,
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto identity = ProblemSlotIdentity::of(*c.problem);
        EXPECT_EQ(identity.contentIdText, c.contentIdText) << c.name;
        EXPECT_EQ(identity.key, c.key) << c.name;
        EXPECT_EQ(identity.contentUuid.has_value(), c.hasUuid) << c.name;
        // The UUID and its text are either both present or both absent.
        EXPECT_EQ(identity.uuidText.has_value(), c.hasUuid) << c.name;
    }
}

TEST(NodeCloneTest, TheCopySharesNoIdentityAndMapsEveryOldIdToItsNewTemporaryId) {
    // Problem 0: content id 50 and a content whose own id is 60 (they differ);
    // problem 1: content without a content id, known by a temporary id.
    const auto first = models::Problem::create(
        {.name = QStringLiteral("甲"),
         .content = models::ProblemContent::create({.id = id(60),
                                                    .content = QStringLiteral("[{\"insert\":\"a\\n\"}]"),
                                                    .answer = QStringLiteral("[{\"insert\":\"b\\n\"}]"),
                                                    .cosIndexes = std::vector<CosIndexPtr>{}}),
         .contentId = id(50)});
    const auto second = problem(std::nullopt, QStringLiteral("[]"), QStringLiteral("[]"), QStringLiteral("t-1"));
    const auto source = problemNode(1, {first, second}, {2, 3});
    // The spectrum in edit knows problem 1 by another id as well.
    const auto current = std::vector{first, problemById(52)};

    const auto [clone, map] = cloneNode(*source, current);
    EXPECT_NE(clone->id(), source->id());
    // Copying is not deep: the copy names the same children as its source.
    EXPECT_EQ(clone->childrenIds(), source->childrenIds());
    EXPECT_EQ(clone->tags(), std::vector<QString>{});
    // An assertion that ends the test, since the code below indexes both problems.
    ASSERT_EQ(clone->problems().size(), 2u);

    const auto& copy0 = *clone->problems()[0];
    EXPECT_FALSE(copy0.contentId());
    // The ids 50 and 60 differ so that this shows which one is kept: the problem's content id goes
    // before the content's own.
    EXPECT_EQ(copy0.previousContentId(), id(50));
    EXPECT_TRUE(copy0.needUpdate());
    EXPECT_FALSE(copy0.content()->id());
    EXPECT_EQ(copy0.content()->content(), first->content()->content());
    const QString temp0 = *copy0.content()->tempId();
    // Both old ids lead to the same new one, so a reference by either finds the copy.
    EXPECT_EQ(map.value(id(50).toString()), temp0);
    EXPECT_EQ(map.value(id(60).toString()), temp0);

    const auto& copy1 = *clone->problems()[1];
    const QString temp1 = *copy1.content()->tempId();
    EXPECT_NE(temp0, temp1);
    EXPECT_EQ(map.value(QStringLiteral("t-1")), temp1);
    // The id known only from the edited spectrum is mapped as well.
    EXPECT_EQ(map.value(id(52).toString()), temp1);
    // The source problem had no saved id, so there is no previous one. The 52 from the edited
    // spectrum serves the map alone.
    EXPECT_FALSE(copy1.previousContentId());

    // A problem with content but no content id keeps the content's id as
    // the previous id.
    const auto [lone, loneMap] = cloneNode(*problemNode(4, {problem(61)}), {});
    EXPECT_EQ(lone->problems()[0]->previousContentId(), id(61));
}

TEST(NodeCloneTest, MissingContentFailsWithItsKind) {
    // problemById gives a problem with a content id but no embedded content.
    const auto unhydrated = problemNode(1, {problemById(50)});
    // Caught by hand because the kind and the text are checked too. FAIL is reached only if the
    // call returns.
    try {
        (void)cloneNode(*unhydrated, {});
        FAIL() << "cloned";
    } catch (const ProblemContentHydrationException& error) {
        EXPECT_EQ(error.hydrationKind(), ProblemContentHydrationKind::contentMissingInClone);
        EXPECT_EQ(error.toString(), QStringLiteral("ProblemContentHydrationException(ProblemContentHydrationKind."
                                                   "contentMissingInClone): problem has no embedded content in "
                                                   "_cloneNode (contentId=%1)")
                                        .arg(id(50).toString()));
    }
    EXPECT_NO_THROW(checkProblemsHydrated({problem(50)}));
    try {
        // The first problem passes, so the message has to name 51, the one without content.
        checkProblemsHydrated({problem(50), problemById(51)});
        FAIL() << "passed";
    } catch (const ProblemContentHydrationException& error) {
        EXPECT_EQ(error.hydrationKind(), ProblemContentHydrationKind::contentNotReadyAfterHydrate);
        EXPECT_TRUE(error.message().contains(id(51).toString()));
    }
}

TEST(AppendLineToContentTest, TheMarkerEndsOneLine) {
    const QString marker = QStringLiteral("(另存)");
    struct Case {
        const char* name;
        QString stored;
        QString expected;
    };
    // The marker goes in front of the final line break, and breaks inside the text are removed:
    // "a\nb\n" becomes "ab(另存)\n". In the third case it joins the closing op and not the bold run,
    // so it takes on no formatting. Plain text and the ops form both come out as a bare op list.
    const Case cases[] = {
        {"plain text", QStringLiteral("力学"), QStringLiteral("[{\"insert\":\"力学(另存)\\n\"}]")},
        {"an op list over two lines", QStringLiteral("[{\"insert\":\"a\\nb\\n\"}]"),
         QStringLiteral("[{\"insert\":\"ab(另存)\\n\"}]")},
        {"attributes and embeds stay",
         QStringLiteral("[{\"insert\":\"x\",\"attributes\":{\"bold\":true}},{\"insert\":{\"formula\":\"a\"}},"
                        "{\"insert\":\"\\n\"}]"),
         QStringLiteral("[{\"insert\":\"x\",\"attributes\":{\"bold\":true}},{\"insert\":{\"formula\":\"a\"}},"
                        "{\"insert\":\"(另存)\\n\"}]")},
        // The {"ops"} form used to be taken for plain text, so the copy's
        // title showed raw JSON.
        {"the ops form", QStringLiteral("{\"ops\":[{\"insert\":\"题\\n\"}]}"),
         QStringLiteral("[{\"insert\":\"题(另存)\\n\"}]")},
    };
    for (const auto& c : cases) EXPECT_EQ(appendLineToContent(c.stored, marker), c.expected) << c.name;
    EXPECT_EQ(appendLineToContent(QStringLiteral("[{\"insert\":\"a\\n\"}]"), QString()),
              QStringLiteral("[{\"insert\":\"a\\n\"}]"));
}

// Flows as the merge sees them: a key and a segment count.
FlowPtr keyed(SolutionFlowScopeKind kind, const QString& ref, int segments, int number) {
    return flow(kind, ref, segments, number);
}

TEST(MergeSolutionFlowsTest, ExtraFlowsReplaceHeldOnesUnderTheirIdsUnlessTheyHaveFewerSegments) {
    const auto held = keyed(SolutionFlowScopeKind::problem, QStringLiteral("a"), 2, 1);
    // Same reference but another kind, so it must stay untouched by the problem flows merged
    // below.
    const auto other = keyed(SolutionFlowScopeKind::section, QStringLiteral("a"), 1, 2);

    // The key matches once trimmed, and two segments against two is not fewer, so this flow
    // replaces the held one.
    const auto same = keyed(SolutionFlowScopeKind::problem, QStringLiteral(" a "), 2, 3);
    auto merged = mergeSolutionFlows({held, other}, {same});
    ASSERT_EQ(merged.size(), 2u);
    // The content is new but the id is the held flow's, so references to that id still work. The
    // reference text is taken as it came, blanks included.
    EXPECT_EQ(merged[0]->id(), held->id());
    EXPECT_EQ(merged[0]->scopeRefId(), QStringLiteral(" a "));
    EXPECT_EQ(merged[1], other);

    // One segment against two: the held flow stays, as the same object.
    const auto poorer = keyed(SolutionFlowScopeKind::problem, QStringLiteral("a"), 1, 4);
    merged = mergeSolutionFlows({held, other}, {poorer});
    EXPECT_EQ(merged[0], held);

    // A key that is not held yet is added at the end, after the flows already there.
    const auto fresh = keyed(SolutionFlowScopeKind::problem, QStringLiteral("b"), 1, 5);
    merged = mergeSolutionFlows({held}, {fresh});
    EXPECT_EQ(merged, (std::vector{held, fresh}));
    EXPECT_EQ(findFlowByScope(merged, SolutionFlowScopeKind::problem, QStringLiteral(" b")), fresh);
    EXPECT_EQ(findFlowByScope(merged, SolutionFlowScopeKind::section, QStringLiteral("b")), nullptr);
}

// The keyed lookup gives what the scan gives, key for key: the first flow
// of a key, blanks around either side ignored, the kind told apart; over a
// mapping, the candidate id whose flow has the most segments.
TEST(FlowScopeIndexTest, AnswersAsTheScanDoesAndPicksTheRichestCandidateOverAMapping) {
    const auto saved = protocol::Uuid::v4();
    // The first two share a key once trimmed. The second has more segments, 4 against 1, but the
    // first must win, as a plain lookup does not weigh them.
    const std::vector<FlowPtr> flows{keyed(SolutionFlowScopeKind::problem, QStringLiteral(" t1"), 1, 1),
                                     keyed(SolutionFlowScopeKind::problem, QStringLiteral("t1 "), 4, 2),
                                     keyed(SolutionFlowScopeKind::section, QStringLiteral("t1"), 2, 3),
                                     keyed(SolutionFlowScopeKind::problem, saved.toString(), 3, 4)};
    const FlowScopeIndex index(flows);
    // Each kind is tried with keys that are present, padded, unknown and empty, and the scan
    // supplies the expected answer.
    for (const auto kind : {SolutionFlowScopeKind::problem, SolutionFlowScopeKind::section})
        for (const auto& key : {QStringLiteral("t1"), QStringLiteral("  t1 "), saved.toString(), QStringLiteral("x"),
                                QString()})
            EXPECT_EQ(index.find(kind, key), findFlowByScope(flows, kind, key)) << key.toStdString();

    EXPECT_EQ(findSolutionFlowForProblemContent(index, ProblemIdMapping(), QStringLiteral("t1")), flows[0]);
    // The mapping adds the saved id as a second candidate. The choice is between flows[0] with 1
    // segment and flows[3] with 3, so the latter wins. flows[1] has 4 but is hidden behind
    // flows[0], the first of its key.
    const ProblemIdMapping mapping({{QStringLiteral("t1"), saved}});
    EXPECT_EQ(findSolutionFlowForProblemContent(index, mapping, QStringLiteral("t1")), flows[3]);
}

// The literal rule of the no-change test: the same number of flows and the
// same sorted JSON texts.
bool changedByTheLiteralRule(const std::vector<FlowPtr>& before, const std::vector<FlowPtr>& after) {
    // Sorting makes the rule blind to order: the same flows in another order count as unchanged.
    if (before.size() != after.size()) return true;
    const auto texts = [](const std::vector<FlowPtr>& flows) {
        std::vector<QString> result;
        for (const auto& f : flows) result.push_back(f->toString());
        std::sort(result.begin(), result.end());
        return result;
    };
    return texts(before) != texts(after);
}

RC_GTEST_PROP(MergeSolutionFlowsTest, TheNoChangeAnswerMatchesTheLiteralRule, ()) {
    // Small pools of keys and segment counts make collisions likely.
    const auto makeFlows = [](int count) {
        std::vector<FlowPtr> flows;
        for (int i = 0; i < count; ++i) {
            const auto kind = *rc::gen::element(SolutionFlowScopeKind::problem, SolutionFlowScopeKind::section);
            // "a" and " a" are one key with two texts, so a replacement can change the JSON even
            // when kind, number and segment count are equal.
            const auto ref = *rc::gen::element(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" a"));
            // The upper bound is excluded, so a flow has 0 to 2 segments. Replacements, refusals
            // and ties all come up often.
            const int segments = *rc::gen::inRange(0, 3);
            const int number = *rc::gen::inRange(1, 4);  // equal numbers give equal ids and texts
            flows.push_back(keyed(kind, ref, segments, number));
        }
        return flows;
    };
    const auto base = makeFlows(*rc::gen::inRange(0, 5));
    const auto extra = makeFlows(*rc::gen::inRange(0, 4));
    // Replacing a flow with one of equal text is no change. If base holds a problem flow "a" with
    // 1 segment and number 1, and extra holds the same again, the flag must stay false.
    const auto outcome = mergeSolutionFlowsInto(FlowList(base), extra);
    RC_ASSERT(outcome.changed == changedByTheLiteralRule(base, outcome.flows.vector()));
    // The literal rule ignores order, so this adds what it can't see: an unchanged result must be
    // the original list, or hold the same flow objects in the same order.
    if (!outcome.changed) RC_ASSERT(outcome.flows.sameAs(FlowList(base)) || outcome.flows.vector() == base);
}

}  // namespace
}  // namespace editor
