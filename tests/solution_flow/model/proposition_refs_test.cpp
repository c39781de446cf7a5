/*
 * Checks the walk that lists where a flow cites its clues, and what is built on that list or
 * beside it: step and owner keys, counts, placement, display text and the reading of clue ids out
 * of stored text. The order of the list is part of what is tested, since expectations are matched
 * by index. One flow holding the various kinds of reference serves the collection, counting and
 * log text tests, so an edit to it changes the expected values in all three.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/delta_text_cache.h"
#include "solution_flow/model/proposition_refs.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;
using Field = PropositionRefFieldKind;
using Source = PropositionRefSourceType;

// Rows of this type are written without member names, so the order of the members matters to the
// tables below. Host is the ledger clue whose content holds the embed, and occurrence counts from
// 0 among the embeds of one text.
struct ExpectedRef {
    int clue;
    int segment;  // 0: none
    Field field;
    Source source;
    std::optional<std::vector<int>> stagePath;
    std::optional<int> evidenceIndex;
    std::optional<int> host;
    std::optional<int> occurrence;
};

void expectRefs(const std::vector<PropositionRef>& refs, const std::vector<ExpectedRef>& expected) {
    // Stops at a difference in size, so the loop cannot read past the end of expected.
    ASSERT_EQ(refs.size(), expected.size());
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // Adds the reference's text form to a failure, which tells the rows of a long list apart.
        SCOPED_TRACE(refs[i].toString().toStdString());
        const auto& e = expected[i];
        EXPECT_EQ(refs[i].propId, id(e.clue));
        EXPECT_EQ(refs[i].segId, e.segment ? std::optional<Uuid>(id(e.segment)) : std::nullopt);
        EXPECT_EQ(refs[i].field, e.field);
        EXPECT_EQ(refs[i].source, e.source);
        EXPECT_EQ(refs[i].stagePath, e.stagePath);
        EXPECT_EQ(refs[i].evidenceIndex, e.evidenceIndex);
        EXPECT_EQ(refs[i].hostPropId, e.host ? std::optional<Uuid>(id(*e.host)) : std::nullopt);
        EXPECT_EQ(refs[i].deltaOcc, e.occurrence);
    }
}

// One segment holding every kind of reference, and a ledger clue whose
// content embeds another clue and itself.
FlowPtr everyKindFlow() {
    // The outer stage has path {0} and the stage nested in it {0, 0}. Evidence without a clue
    // gives no condition reference, yet an embed in its premise still counts, as for 50 in the
    // nested stage.
    const auto claims = std::vector{claim({stage({evidence(50, {}, delta({51})), evidence(std::nullopt)},
                                                 std::vector{stage({evidence(std::nullopt, {}, delta({50}))})})})};
    // 51 and 52 have no ledger entry. They are still collected, because the walk goes by what the
    // texts cite and not by what the ledger holds.
    return flow({.segments = {segment({.id = 1,
                                       .conditions = delta({52}),
                                       .claims = claims,
                                       .derivation = delta({QStringLiteral("a"), 50, QStringLiteral("b"), 50}),
                                       .output = delta({51}),
                                       .intros = std::vector{50, 51}})},
                 .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("P")}),
                                  clue({.id = 53, .text = QStringLiteral("R"), .content = delta({50, 53, 51})})}});
}

TEST(SolutionFlowRefs, CollectsEveryKindInItsOrder) {
    // The order within a segment is introductions, claims with a stage before those nested in it,
    // derivation, output and current conditions; ledger contents follow after the segments. The
    // plain text between the two embeds of the derivation takes no number, so they are occurrences
    // 0 and 1.
    expectRefs(collectPropositionRefs(*everyKindFlow()),
               {
                   {50, 1, Field::linkMeta, Source::linkMeta, {}, {}, {}, {}},
                   {51, 1, Field::linkMeta, Source::linkMeta, {}, {}, {}, {}},
                   {50, 1, Field::matchClaim, Source::conditionRef, std::vector{0}, 0, {}, {}},
                   {51, 1, Field::premiseDelta, Source::premiseEmbedRef, std::vector{0}, 0, {}, 0},
                   {50, 1, Field::premiseDelta, Source::premiseEmbedRef, std::vector{0, 0}, 0, {}, 0},
                   {50, 1, Field::derivation, Source::segmentEmbedRef, {}, {}, {}, 0},
                   {50, 1, Field::derivation, Source::segmentEmbedRef, {}, {}, {}, 1},
                   {51, 1, Field::output, Source::segmentEmbedRef, {}, {}, {}, 0},
                   {52, 1, Field::currentConditions, Source::segmentEmbedRef, {}, {}, {}, 0},
                   // The host's own embed (53) is no reference; the others keep
                   // their places among the host's embeds.
                   {50, 0, Field::ledgerContent, Source::ledgerEmbedRef, {}, {}, 53, 0},
                   {51, 0, Field::ledgerContent, Source::ledgerEmbedRef, {}, {}, 53, 2},
               });
}

TEST(SolutionFlowRefs, VisitsTheSegmentsOfOneStepTogether) {
    // The key " x " is trimmed to "x", so segment 3 belongs to the step of segment 1.
    const auto f = flow({.segments = {segment({.id = 1, .stepKey = QStringLiteral("x"), .derivation = delta({50})}),
                                      segment({.id = 2, .stepKey = QStringLiteral("y"), .derivation = delta({50})}),
                                      segment({.id = 3, .stepKey = QStringLiteral(" x "), .derivation = delta({50})})}});
    std::vector<int> order;
    for (const auto& ref : collectPropositionRefs(*f)) order.push_back(numberOf(*ref.segId));
    // Segment 3 moves ahead of 2: steps come in the order of their first segment, and the segments
    // of one step stay together.
    EXPECT_EQ(order, (std::vector{1, 3, 2}));
}

TEST(SolutionFlowRefs, ConditionsOfTwoClaimsShareTheTopStagePath) {
    const auto f = flow({.segments = {segment(
                             {.id = 1, .claims = {claim({stage({evidence(50)})}), claim({stage({evidence(51)})})}})}});
    // Stage paths start again at {0} in each claim, so a path alone does not tell which claim a
    // condition belongs to.
    const auto refs = collectPropositionRefs(*f);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].stagePath, std::vector{0});
    EXPECT_EQ(refs[1].stagePath, std::vector{0});
}

TEST(SolutionFlowRefs, StepKeysAndLedgerOwnerKeys) {
    const auto blank = segment({.id = 1, .stepKey = QStringLiteral("  ")});
    // A step key of blanks counts as none, and the segment's own id takes its place, so such
    // segments are not lumped together as one step.
    EXPECT_EQ(segmentStepKey(*blank), idText(1));
    EXPECT_EQ(segmentStepKey(*segment({.id = 2, .stepKey = QStringLiteral(" k ")})), QStringLiteral("k"));

    const auto f = flow({.segments = {segment({.id = 1, .stepKey = QStringLiteral("first")}),
                                      segment({.id = 2, .stepKey = QStringLiteral("second")})}});
    struct Case {
        ClueSpec clue;
        QString key;
    };
    // The sources are tried in turn: the origin, then the links, then the first segment of the
    // flow. With links {77, 2, 1} the missing 77 is skipped and 2 wins over 1, because the order
    // of the links decides, not that of the segments. In the last case neither origin nor link
    // exists, which leaves "first".
    const Case cases[] = {
        {{.id = 50, .origin = 2}, QStringLiteral("second")},
        // The origin is gone: the first linked segment that exists.
        {{.id = 50, .linked = {77, 2, 1}, .origin = 66}, QStringLiteral("second")},
        {{.id = 50, .linked = {77}, .origin = 66}, QStringLiteral("first")},
    };
    for (const auto& c : cases) EXPECT_EQ(ledgerPropositionOwnerKey(*f, *clue(c.clue)), c.key);
    // Without segments there is nothing to fall back on, and the key is an empty string.
    EXPECT_EQ(ledgerPropositionOwnerKey(*flow({}), *clue({.id = 50})), QString());
}

TEST(SolutionFlowRefs, CountsAndPlacement) {
    const auto f = everyKindFlow();
    // The four embeds of 50 are one in the nested stage's premise, two in the derivation and one
    // in the content of ledger clue 53. The one condition is counted apart.
    EXPECT_EQ(countPropositionRefs(*f, id(50)), (PropositionRefCounts{.embedRefs = 4, .conditionRefs = 1}));
    EXPECT_EQ(countPropositionRefs(*f, id(52)), (PropositionRefCounts{.embedRefs = 1, .conditionRefs = 0}));
    // Introductions are not counted.
    EXPECT_EQ(countPropositionRefs(*flow({.segments = {segment({.id = 1, .intros = std::vector{50}})}}), id(50)),
              PropositionRefCounts{});

    const auto ledgerOnly = flow({.segments = {segment({.id = 1})},
                                  .ledger = Ledger{clue({.id = 53, .content = delta({50})})}});
    // An embed in another ledger clue's content is no placement.
    EXPECT_FALSE(isPropositionPlaced(*ledgerOnly, *clue({.id = 50})));
    // A link places a clue only if its segment exists: 77 does not, while 1 in the next check
    // does.
    EXPECT_FALSE(isPropositionPlaced(*ledgerOnly, *clue({.id = 50, .linked = {77}})));
    EXPECT_TRUE(isPropositionPlaced(*ledgerOnly, *clue({.id = 50, .linked = {1}})));
    // 52 is placed by the embed in the segment's conditions, without a link or a ledger entry.
    EXPECT_TRUE(isPropositionPlaced(*f, *clue({.id = 52})));
}

TEST(SolutionFlowRefs, DisplayTextOfAClue) {
    struct Case {
        ClueSpec clue;
        std::optional<QString> shown;
    };
    // Content wins over the text and is returned as the stored document, not as plain words. The
    // text is the fallback and is trimmed; if it is blank too, there is nothing to show.
    const Case cases[] = {
        {{.text = QStringLiteral(" 名字 "), .content = text(QStringLiteral("内容"))},
         QStringLiteral("[{\"insert\":\"内容\\n\"}]")},
        // Content of an empty paragraph shows the text.
        {{.text = QStringLiteral(" 名字 "), .content = QStringLiteral("[{\"insert\":\"\\n\"}]")}, QStringLiteral("名字")},
        {{.text = QStringLiteral("  "), .content = QStringLiteral("[{\"insert\":\"\\n\"}]")}, std::nullopt},
        // Legacy plain text content becomes a document.
        {{.text = QStringLiteral("x"), .content = QStringLiteral("旧文本")}, QStringLiteral("[{\"insert\":\"旧文本\\n\"}]")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(propositionDisplayText(*clue(c.clue)), c.shown);
        // The yes-or-no form has to agree with the display text in each case, including the one
        // with nothing to show.
        EXPECT_EQ(propositionHasText(*clue(c.clue)), c.shown.has_value());
    }
}

TEST(SolutionFlowRefs, UnreadableTextsCiteNothing) {
    QString deep;
    // Builds 600 opening brackets with none closed, so the text is both deeply nested and invalid;
    // reading it must end in no clues rather than a crash.
    for (int i = 0; i < 600; ++i) deep += QLatin1Char('[');
    // The proposition payload is JSON held inside a JSON string, hence the doubled escapes. Both
    // layers parse here, and only the id is unusable.
    const QString notUuid =
        QStringLiteral("[{\"insert\":{\"proposition\":\"{\\\"id\\\":\\\"not-a-uuid\\\"}\"}},{\"insert\":\"\\n\"}]");
    // The inputs fail at different depths: no JSON at all, ops that is not a list, a bare number,
    // the bracket run, a bad id and a null payload.
    for (const QString& bad : {QStringLiteral("not json"), QStringLiteral("{\"ops\":\"x\"}"), QStringLiteral("42"), deep,
                               notUuid, QStringLiteral("[{\"insert\":{\"proposition\":null}}]")}) {
        const auto f = flow({.segments = {segment({.id = 1, .derivation = bad})}});
        // The text is cut to 40 characters so that the bracket run does not flood the failure
        // message.
        EXPECT_TRUE(collectPropositionRefs(*f).empty()) << bad.left(40).toStdString();
    }
}

TEST(SolutionFlowRefs, ATextReadAgainAfterAnEditGivesItsNewClues) {
    // Texts built for different numbers differ only in the id, so a wrong answer can only come
    // from mixing them up.
    const auto field = [](int n) {
        return QStringLiteral("[{\"insert\":{\"proposition\":\"{\\\"id\\\":\\\"") + idText(n) +
               QStringLiteral("\\\"}\"}},{\"insert\":\"\\n\"}]");
    };
    // Each call makes its own cache object, so anything remembered between two reads must live
    // outside that object.
    const auto idsOf = [](const QString& text) {
        DeltaTextCache texts;
        return texts.propositionIds(text);
    };
    QString text = field(1);
    EXPECT_EQ(idsOf(text), ids({1}));
    // Edited in place: what the first read kept must not answer for it.
    text.replace(idText(1), idText(2));
    // Replacing one id by another can leave the string in the same buffer, so recognising a text
    // by its address alone would return clue 1 here.
    EXPECT_EQ(idsOf(text), ids({2}));
    EXPECT_EQ(idsOf(field(3)), ids({3}));
}

TEST(SolutionFlowRefs, TextFormForLogs) {
    const auto refs = collectPropositionRefs(*everyKindFlow());
    // The first reference is the introduction of 50. The segment was given no step key, so its id
    // is printed there; the absent host and occurrence print as null, while stage path and
    // evidence index do not appear for this reference.
    EXPECT_EQ(refs.front().toString(), QStringLiteral("PropositionRef(propId=") + idText(50) +
                                           QStringLiteral(", stepKey=") + idText(1) + QStringLiteral(", segId=") +
                                           idText(1) +
                                           QStringLiteral(", hostPropId=null, field=PropositionRefFieldKind.linkMeta, "
                                                          "source=PropositionRefSourceType.linkMeta, deltaOcc=null)"));
}

}  // namespace
}  // namespace solution_flow::model
