/*
 * Checks what a commit does with a node's content references, temporary ids, solution flows,
 * embedded media and pending state. The tests call free functions on small models built by the
 * fixtures, and no state is shared between them. A problem not yet saved is known by a temporary
 * text id, and a mapping leads from that text to its saved id. Alias lookup turns the two into
 * keys, and flow reconciliation uses such keys to find flows that belong to one problem. Several
 * results are compared by identity, because an unchanged list is expected back as the very same
 * list.
 */
#include "spectrum_editor/session/commit/commit_flows.h"
#include "spectrum_editor/session/commit/commit_intent.h"
#include "spectrum_editor/session/commit/problem_content_aliases.h"
#include "spectrum_editor/session/helpers/reference_ids.h"
#include "spectrum_editor/session/history/problem_content_ref_ops.h"

#include "fixtures.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;
using models::SolutionFlowScopeKind;
using platform::json::Json;

// Reduces references to the ids they point at, in list order, so a comparison with an id list
// checks the order as well as the members.
std::vector<Uuid> referenced(const SharedList<ContentRefPtr>& refs) {
    std::vector<Uuid> result;
    for (const auto& ref : refs) result.push_back(ref->refedNodeId());
    return result;
}

TEST(ContentReferencesTest, ReferencesAreRebuiltFromBothStoredFormsOfTheNodesOwnContents) {
    // The two starting references differ in their holder: content 60 is not among the node's
    // contents, while content 50 is. Only the second kind may be replaced when this node is
    // rebuilt.
    const auto foreign = models::ProblemContentNodeRef::create(
        {.id = id(300), .refParentId = id(60), .refedNodeId = id(8), .dirty = false});
    const auto stale = models::ProblemContentNodeRef::create(
        {.id = id(301), .refParentId = id(50), .refedNodeId = id(9), .dirty = false});
    const SharedList<ContentRefPtr> refs{foreign, stale};

    // The content is stored as a bare array of operations, the answer as an object with that array
    // under "ops". References have to be found in both.
    const QString content = nodeRefDelta({2, 3});
    const QString wrapped = QStringLiteral("{\"ops\":") + nodeRefDelta({4}) + QStringLiteral("}");
    const auto holder = problemNode(1, {problem(50, content, wrapped)});
    const auto rebuilt = rebuildProblemContentRefs(refs, *holder);
    // Target 9 disappears because its holder 50 is read anew, and 8 stays in front. Then come 2
    // and 3 from the content and 4 from the answer.
    EXPECT_EQ(referenced(rebuilt), ids({8, 2, 3, 4}));
    // Starts at 1 because entry 0 is the kept reference of content 60, whose holder differs.
    for (std::size_t i = 1; i < rebuilt.size(); ++i) {
        EXPECT_EQ(rebuilt[i]->refParentId(), id(50));
        EXPECT_FALSE(rebuilt[i]->dirty());
    }

    // An answer without references adds none; malformed text holds none.
    const auto plain = problemNode(1, {problem(50, QStringLiteral("[{\"insert\":"), QStringLiteral("not json"))});
    EXPECT_EQ(referenced(rebuildProblemContentRefs(refs, *plain)), ids({8}));
    // A node without contents leaves the very list.
    EXPECT_TRUE(rebuildProblemContentRefs(refs, *node(5)).sameAs(refs));
}

TEST(ReferenceIdsTest, EmbedsAndUuidTexts) {
    // Encoded to text here and placed as a string value below, so the id sits inside JSON text
    // within JSON. A "nodes" value that is a map instead of such text gives no id, as the third
    // case shows.
    const std::string payload = platform::json::encode(Json{{"id", id(7).toUtf8()}});
    struct Case {
        const char* name;
        Json value;
        std::optional<Uuid> id;
    };
    const Case cases[] = {
        {"custom as text", Json(platform::json::encode(Json{{"nodes", payload}})), id(7)},
        {"custom as a map", Json{{"nodes", payload}}, id(7)},
        {"nodes as a map", Json{{"nodes", Json{{"id", id(7).toUtf8()}}}}, std::nullopt},
        {"id not text", Json{{"nodes", platform::json::encode(Json{{"id", 7}})}}, std::nullopt},
        {"broken JSON", Json("{\"nodes\":"), std::nullopt},
        {"not a UUID", Json{{"nodes", platform::json::encode(Json{{"id", "abc"}})}}, std::nullopt},
    };
    // A value that cannot be read gives an empty optional, not an exception, at whichever level
    // the reading stops.
    for (const auto& c : cases) EXPECT_EQ(embedReferencedId(c.value), c.id) << c.name;

    EXPECT_EQ(parseUuidText(id(7).toString().toUpper()), id(7));
    EXPECT_FALSE(parseUuidText(QStringLiteral("{") + id(7).toString() + QStringLiteral("}")));
    EXPECT_FALSE(parseUuidText(QStringLiteral("00000000-0000-0000-c000-000000000000")));  // builds no UUID
}

TEST(ProblemContentAliasesTest, ATemporaryIdResolvedByTheMapping) {
    // The blanks around the temporary id are deliberate test input: the mapping key is "t1"
    // without them, so the lookup succeeds only on the trimmed text.
    const auto temp = problem(std::nullopt, QStringLiteral("[]"), QStringLiteral("[]"), QStringLiteral(" t1 "));
    const ProblemIdMapping mapping({{QStringLiteral("t1"), id(50)}});
    const auto aliases = ProblemContentAliases::of(*temp, mapping);
    ASSERT_TRUE(aliases);
    EXPECT_EQ(aliases->canonicalId, id(50).toString());
    EXPECT_EQ(aliases->tempId, QStringLiteral("t1"));
    EXPECT_EQ(aliases->aliases, std::vector{QStringLiteral("t1")});
    // The keys are the canonical id, the temporary id and then the aliases. Duplicates are not
    // removed, which is why "t1" appears twice.
    EXPECT_EQ(aliasKeysOf(*aliases), (std::vector{id(50).toString(), QStringLiteral("t1"), QStringLiteral("t1")}));

    // Saved already: the mapping key saved under it is an alias.
    const auto saved = ProblemContentAliases::of(*problemById(50), mapping);
    EXPECT_EQ(saved->aliases, std::vector{QStringLiteral("t1")});
    // With neither a saved nor a temporary id there is nothing to resolve, and the result is
    // empty.
    EXPECT_FALSE(ProblemContentAliases::of(*models::Problem::create({}), mapping));
}

TEST(ReconcileCommitFlowsTest, TheRichestFlowOfAProblemIsKeptUnderTheCanonicalId) {
    const ProblemIdMapping mapping({{QStringLiteral("t1"), id(50)}});
    const auto temp = problem(std::nullopt, QStringLiteral("[]"), QStringLiteral("[]"), QStringLiteral("t1"));
    // The third argument sets how many segments a flow has, which is what makes one flow richer
    // than another. The last one tells the flows apart.
    const auto heldUnderTemp = flow(SolutionFlowScopeKind::problem, QStringLiteral("t1"), 1, 1);
    const auto unrelated = flow(SolutionFlowScopeKind::problem, QStringLiteral("other"), 1, 2);
    const auto heldSection = flow(SolutionFlowScopeKind::section, id(1).toString(), 1, 3);
    const FlowList snapshot({heldUnderTemp, unrelated, heldSection});

    const auto byTemp = flow(SolutionFlowScopeKind::problem, QStringLiteral("t1"), 3, 4);
    const auto bySaved = flow(SolutionFlowScopeKind::problem, id(50).toString(), 3, 5);  // ties: the later wins
    const auto richerSection = flow(SolutionFlowScopeKind::section, id(1).toString(), 2, 6);
    const auto result = reconcileCommitFlows(snapshot, {byTemp, bySaved, richerSection}, mapping, {temp});

    // Three flows remain of six: "t1" and the saved id 50 are one problem, so its held flow and
    // both new ones shrink to a single flow placed last, and the two section flows merge into one.
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], unrelated);
    EXPECT_EQ(result[1]->id(), heldSection->id());  // merged by key, under the held id
    EXPECT_EQ(result[1]->segments().size(), 2u);
    EXPECT_EQ(result[2]->id(), bySaved->id());
    EXPECT_EQ(result[2]->scopeRefId(), id(50).toString());

    // No node flows: the snapshot's very list.
    EXPECT_TRUE(reconcileCommitFlows(snapshot, {}, mapping, {temp}).sameAs(snapshot));
}

TEST(CommitFlowsTest, CopyFlowsExceptKeysDropsOnlyProblemFlowsOfThoseKeys) {
    const auto a = flow(SolutionFlowScopeKind::problem, QStringLiteral(" k "), 1, 1);
    const auto b = flow(SolutionFlowScopeKind::section, QStringLiteral("k"), 1, 2);
    // Keys are compared trimmed, so " k " and "k " meet. The section flow stays although its key
    // is the same text.
    EXPECT_EQ(copyFlowsExceptKeys({a, b}, {QStringLiteral("k ")}), std::vector{b});
    // A key of blanks alone matches nothing, so both flows are kept.
    EXPECT_EQ(copyFlowsExceptKeys({a, b}, {QStringLiteral("  ")}), (std::vector{a, b}));
}

TEST(CommitFlowsTest, MediaOfFlowsIsRewrittenForTheirOwnersAndBlankTextsStay) {
    const QString placeholderKey = QStringLiteral("11111111-1111-4111-8111-111111111111");
    // The media entry is nested three deep: the type text is a value in the custom text, which is
    // itself a value in the operations. Each level needs its own encoding.
    const std::string typeText = platform::json::encode(Json{{"type", "image"}});
    const std::string customText = platform::json::encode(Json{{placeholderKey.toStdString(), typeText}});
    const QString pending = platform::json::toQString(
        platform::json::encode(Json::array({Json{{"insert", Json{{"custom", customText}}}}, Json{{"insert", "\n"}}})));
    const auto segment =
        models::SolutionSegment::create({.id = id(1001),
                                         .role = models::SolutionSegmentRole::main,
                                         .currentConditionsDelta = QStringLiteral("  "),
                                         .matchClaims = std::vector<models::Ptr<models::SolutionMatchClaim>>{},
                                         .derivationDelta = pending});
    const auto withMedia =
        models::SolutionFlow::create({.id = id(901),
                                      .scopeKind = SolutionFlowScopeKind::problem,
                                      .scopeRefId = id(50).toString(),
                                      .segments = std::vector{segment},
                                      .edges = std::vector<EdgePtr>{},
                                      .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{}});
    const auto media =
        models::CosIndex::create({.stringUuidKey = placeholderKey, .contentType = QStringLiteral("image")});
    const auto content = models::ProblemContent::create({.id = id(50),
                                                         .content = QStringLiteral("[]"),
                                                         .answer = QStringLiteral("[]"),
                                                         .cosIndexes = std::vector{media}});
    // The content id 50 equals the scope id of the first flow, which makes this node the owner of
    // that flow's media.
    const auto node = problemNode(1, {models::Problem::create({.content = content, .contentId = id(50)})});
    const auto other = flow(SolutionFlowScopeKind::problem, QStringLiteral("elsewhere"), 1, 2);

    const auto flows = remapFlowMediaForNode({withMedia, other}, *node);
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[1], other);
    const auto& rewritten = *flows[0]->segments()[0];
    // The rewritten address joins the owning content's id and the media key, here 50 and the
    // placeholder.
    EXPECT_TRUE(rewritten.derivationDelta()->contains(QStringLiteral("cos://") + id(50).toString() +
                                                      QStringLiteral("/") + placeholderKey));
    // A text of blanks must come back exactly as it was, not emptied or turned into a document.
    EXPECT_EQ(rewritten.currentConditionsDelta(), QStringLiteral("  "));
    EXPECT_EQ(rewriteFlowMedia(other, {media}, id(50).toString()), other);
}

TEST(CommitIntentTest, PendingUpdateTable) {
    const IdSet pending = IdSet::of(ids({1, 2}));
    using Intent = NodeHistoryCommitIntent;
    // Confirming counts only for a pending node: 1 is in the set and 3 is not, so the same flag
    // gives a stable save for 3.
    EXPECT_EQ(commitIntentFor(true, pending, id(1)), Intent::pendingConfirm);
    EXPECT_EQ(commitIntentFor(false, pending, id(1)), Intent::pendingContentSave);
    EXPECT_EQ(commitIntentFor(true, pending, id(3)), Intent::stableContentSave);

    struct Case {
        bool structural;
        Intent intent;
        bool replaceCurrent;
        std::optional<std::vector<Uuid>> pending;  // none: kept
    };
    const Case cases[] = {
        {true, Intent::pendingConfirm, false, ids({2})},
        {true, Intent::pendingContentSave, false, std::nullopt},
        {true, Intent::stableContentSave, false, std::nullopt},
        // Confirming settles the node also outside a structural commit.
        {false, Intent::pendingConfirm, false, ids({2})},
        {false, Intent::pendingContentSave, true, std::nullopt},
        {false, Intent::stableContentSave, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto update = pendingUpdateFor(pending, c.structural, c.intent, id(1));
        EXPECT_EQ(update.replaceCurrent, c.replaceCurrent) << toString(c.intent).toStdString() << c.structural;
        // Asserted, not merely expected, because the next line dereferences both optionals.
        // Confirming 1 turns {1, 2} into {2}.
        ASSERT_EQ(update.pendingNodeIds.has_value(), c.pending.has_value());
        if (c.pending) EXPECT_EQ(update.pendingNodeIds->ids(), *c.pending);
    }
}

}  // namespace
}  // namespace editor
