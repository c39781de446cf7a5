/*
 * Checks how an edited node is put together from open editors and stored content, along with the
 * parts this leans on: to-do counts, the matching of solution flows to problems, and the following
 * of content ids after a sync. A fake draft source plays the page: where it returns a draft, the
 * builder takes the editor's text, and where it returns none, the stored entry. Texts are JSON
 * lists of insert operations, so many expectations are exact strings, with plain text turned into
 * one insert that ends in a newline.
 */
#include "spectrum_editor/session/edited_node/author_todo_count.h"
#include "spectrum_editor/session/edited_node/edited_node_builder.h"
#include "spectrum_editor/session/edited_node/session_flow_alignment.h"
#include "spectrum_editor/session/edited_node/synced_content_moves.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"
#include "spectrum_editor/session/fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace editor;
using namespace editor::testing;
using platform::json::Json;
namespace rt = platform::richtext;

QString jsonText(const Json& value) { return QString::fromStdString(platform::json::encode(value)); }

// A to-do embed as the editor writes it: custom JSON text holding the
// payload's JSON text.
Json todoEmbed(const QString& id, bool resolved) {
    // A reader has to parse twice to reach is_resolved, and once more before that when the whole
    // operation list is itself stored as text.
    const Json payload = {{"id", id.toStdString()}, {"type_id", 1}, {"content", "补图"}, {"is_resolved", resolved}};
    const Json custom = {{"author_todo", platform::json::encode(payload)}};
    return Json{{"custom", platform::json::encode(custom)}};
}

// For example (1, 1) gives the stem, an open to-do o0, a resolved one r0 and the closing newline.
// The ids differ, so no two to-dos in one text are the same.
QString storedWithTodos(int open, int resolved) {
    Json ops = Json::array();
    ops.push_back({{"insert", "题干"}});
    for (int i = 0; i < open; ++i) ops.push_back({{"insert", todoEmbed(QStringLiteral("o%1").arg(i), false)}});
    for (int i = 0; i < resolved; ++i) ops.push_back({{"insert", todoEmbed(QStringLiteral("r%1").arg(i), true)}});
    ops.push_back({{"insert", "\n"}});
    return jsonText(ops);
}

// A page over the given node: a title document, loaded problem editors by
// entry index, an optional intro editor; it records the announced entries.
class FakeDraftSource : public NodeEditorDraftSource {
public:
    NodePtr node;
    bool intro = false;
    rt::Delta title = rt::Delta().insert(QStringLiteral("标题\n"));
    // An index missing here stands for a problem whose editor is not loaded.
    std::map<std::size_t, ProblemDraft> loaded;
    std::optional<IntroDraft> introEditor;
    // Mutable because the lookup that fills it is const; it keeps the order of the calls.
    mutable std::vector<std::size_t> announced;

    [[nodiscard]] NodePtr contentNode() const override { return node; }
    [[nodiscard]] std::vector<ProblemPtr> problemEntries() const override { return node->problems(); }
    [[nodiscard]] bool isIntroPage() const override { return intro; }
    [[nodiscard]] rt::Delta titleDocument() const override { return title; }
    [[nodiscard]] std::optional<IntroDraft> introDraft() const override { return introEditor; }
    [[nodiscard]] std::optional<ProblemDraft> problemDraft(std::size_t index) const override {
        // Recorded before the lookup, so a problem without a loaded editor is announced too.
        announced.push_back(index);
        const auto found = loaded.find(index);
        if (found == loaded.end()) return std::nullopt;
        return found->second;
    }
};

// The derivation text is stored twice, as derivation and as narrative, so one open to-do in it
// adds two to a count. The conditions text is stored once, in a field the count must leave out.
FlowPtr flowWithSegmentTexts(models::SolutionFlowScopeKind kind, const QString& key, int flowNumber,
                             const QString& derivation, const QString& conditions) {
    // Asks for one segment, which front() below relies on; the copy replaces the segment list with
    // the altered one.
    const auto base = flow(kind, key, 1, flowNumber);
    auto segment = base->segments().front()->copyWith(
        {.currentConditionsDelta = conditions, .derivationDelta = derivation, .narrativeDelta = derivation});
    return base->copyWith({.segments = std::vector<SegmentPtr>{segment}});
}

// A problem page of two problems: the first from its editor (the typed stem
// with its to-do, the answer made canonical), the second without a loaded
// editor from its stored entry; every problem is marked for update and the
// to-dos of texts and flows are counted.
TEST(EditedNode, AProblemPageTakesLoadedEditorsAndStoredEntriesAndMarksEveryProblem) {
    const auto first = problem(11, QStringLiteral("[{\"insert\":\"旧题干\\n\"}]"));
    // The answer is plain text, not an operation list, so the builder has to convert it even
    // though no editor touched this problem.
    const auto second = problem(12, storedWithTodos(1, 1), QStringLiteral("答案"));
    FakeDraftSource source;
    source.node = problemNode(1, {first, second});
    // The line break is CR and LF together and comes out as one space. With the space already
    // before it, two spaces separate the lines in the result, and the two leading spaces stay.
    source.title = rt::Delta().insert(QStringLiteral("  第一行 \r\n第二行\n"));
    // Index 1 is left out on purpose: the second problem must come from its stored entry.
    source.loaded[0] = {.content = first->content(),
                        .contentDocument = rt::Delta().insert(QStringLiteral("新题干")).insertEmbed(todoEmbed("t", false))
                                               .insert(QStringLiteral("\n")),
                        .answerDocument = rt::Delta().insert(QStringLiteral("解\n"))};
    // The second problem's flow has two open to-dos in its derivation and
    // narrative, and one in its current conditions that does not count.
    const auto flowOfSecond = flowWithSegmentTexts(models::SolutionFlowScopeKind::problem, id(12).toString(), 2,
                                                   storedWithTodos(1, 0), storedWithTodos(1, 0));

    // The mapping is empty, so the flow has to match the second problem by the saved id it already
    // carries.
    const auto built = buildEditedNode(source, {.flows = {flowOfSecond}, .mapping = {}});

    // Both indexes, in order and once each, although just the first has an editor.
    EXPECT_EQ(source.announced, (std::vector<std::size_t>{0, 1}));
    ASSERT_EQ(built->problems().size(), 2u);
    for (const auto& problem : built->problems()) EXPECT_TRUE(problem->needUpdate());
    const auto& typed = built->problems()[0];
    EXPECT_EQ(typed->contentId(), id(11));
    EXPECT_TRUE(typed->content()->content().contains(QStringLiteral("新题干")));
    EXPECT_EQ(typed->content()->answer(), QStringLiteral("[{\"insert\":\"解\\n\"}]"));
    const auto& stored = built->problems()[1];
    EXPECT_EQ(stored->contentId(), id(12));
    EXPECT_EQ(stored->name(), second->name());
    EXPECT_EQ(stored->content()->answer(), QStringLiteral("[{\"insert\":\"答案\\n\"}]")) << "plain text made canonical";
    // 1 typed + 1 stored open (the resolved one not) + 2 in the flow.
    EXPECT_EQ(built->todoCount(), 4);
    // One line: the break became a space, the piece trimmed at its end.
    EXPECT_EQ(built->title(), QStringLiteral("[{\"insert\":\"  第一行  第二行\\n\"}]"));
}

TEST(EditedNode, AnUnchangedSingleLineTitleKeepsItsCanonicalText) {
    EXPECT_EQ(normalizedTitleJson(rt::Delta().insert(QStringLiteral("牛顿运动定律 例1\n"))),
              QStringLiteral("[{\"insert\":\"牛顿运动定律 例1\\n\"}]"));
}

TEST(EditedNode, ASectionTakesItsIntroEditorAndItsFlowsTodosButNotTheConditions) {
    FakeDraftSource source;
    source.node = node(3)->copyWith({.kind = models::ServerNodeKind::section, .introBody = QStringLiteral("旧")});
    source.intro = true;
    // loadedText equals the stored intro while the document differs, so the new text in the result
    // can only come from the document.
    source.introEditor = NodeEditorDraftSource::IntroDraft{
        .document = rt::Delta().insert(QStringLiteral("精讲")).insertEmbed(todoEmbed("a", false)).insert(QStringLiteral("\n")),
        .media = {},
        .loadedText = QStringLiteral("旧")};
    // The derivation is an empty list and the two open to-dos sit in the conditions. The intro's
    // single to-do gives 1; counting the conditions would give at least 3.
    const auto sectionFlow = flowWithSegmentTexts(models::SolutionFlowScopeKind::section, id(3).toString(), 3,
                                                  QStringLiteral("[]"), storedWithTodos(2, 0));

    const auto built = buildEditedNode(source, {.flows = {sectionFlow}, .mapping = {}});

    EXPECT_TRUE(built->introBody()->contains(QStringLiteral("精讲")));
    EXPECT_TRUE(built->problems().empty());
    EXPECT_EQ(built->todoCount(), 1) << "the conditions' to-dos are not counted";
}

TEST(EditedNode, MismatchedCountsAndAProblemWithoutContentOrEditorFail) {
    // Two problems but one content: the call must fail rather than build a node with a problem
    // left unmatched.
    EXPECT_THROW((void)buildEditedProblemNode(problemNode(1, {problem(1), problem(2)}), {problem(1), problem(2)},
                                              {problem(1)->content()}, QStringLiteral("[]"), 0),
                 platform::StateError);
    FakeDraftSource source;
    // No editor is loaded for index 0 and the entry has no content, so neither source can supply
    // the problem's text.
    source.node = problemNode(1, {problemById(5)});
    EXPECT_THROW((void)buildEditedNode(source, {}), platform::StateError);
}

// A session's flows kept to the node's problems: the richest of one
// problem's flows under its canonical id, another content's flow dropped, a
// section flow kept, and a flow under a saved temporary id re-keyed.
TEST(SessionFlowAlignment, KeepsTheRichestFlowOfEachProblemAndDropsOthers) {
    using models::SolutionFlowScopeKind;
    // One problem already has its saved id and still knows its temporary one; the other has just
    // the temporary one, and its saved id is found through the mapping.
    const auto saved = problem(21, QStringLiteral("[]"), QStringLiteral("[]"), QStringLiteral("temp-21"));
    const auto fresh = problem(std::nullopt, QStringLiteral("[]"), QStringLiteral("[]"), QStringLiteral("temp-new"));
    const ProblemIdMapping mapping({{QStringLiteral("temp-21"), id(21)}, {QStringLiteral("temp-new"), id(22)}});
    // temp-21 maps to id 21, so flows of 3 and 5 segments compete for one problem and the 5 wins.
    // Id 30 belongs to neither problem and is dropped. The section flow stays without matching a
    // problem, and temp-new comes out under id 22. Five flows become three.
    const std::vector<FlowPtr> flows = {
        flow(SolutionFlowScopeKind::problem, QStringLiteral("temp-21"), 3, 1),
        flow(SolutionFlowScopeKind::problem, id(21).toString(), 5, 2),
        flow(SolutionFlowScopeKind::problem, id(30).toString(), 4, 3),
        flow(SolutionFlowScopeKind::section, id(5).toString(), 2, 4),
        flow(SolutionFlowScopeKind::problem, QStringLiteral("temp-new"), 2, 5),
    };

    const auto aligned = alignSessionFlowsWithProblems(flows, mapping, {saved, fresh});

    std::vector<std::pair<QString, std::size_t>> seen;
    // Key and segment count together tell which flow survived. The pairs are searched for, not
    // compared by position, so the order of the result is left open.
    for (const auto& flow : aligned) seen.emplace_back(flow->scopeRefId(), flow->segments().size());
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair{id(21).toString(), std::size_t(5)}), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair{id(5).toString(), std::size_t(2)}), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair{id(22).toString(), std::size_t(2)}), seen.end())
        << "the new problem's flow under its saved id";
    // Uses the unaligned list, so it also shows that this step, given no mapping, does not merge
    // the two flows of problem 21 or drop the one for id 30.
    EXPECT_EQ(prepareSolutionFlowsForSave(flows, {}), flows) << "an empty mapping changes nothing";
}

// The to-do readers: the forms an embed may take, and what counts as open.
TEST(AuthorTodoCount, ReadsEveryFormAndCountsOnlyOpenOnes) {
    struct Case {
        const char* name;
        Json value;
        std::optional<bool> resolved;  // none: not a to-do
    };
    // Has no custom wrapper, and both values are padded with spaces. It must still read as
    // resolved, so neither the padding nor the capitals may matter.
    const Json direct = {{"author_todo", {{"id", " x "}, {"is_resolved", " TRUE "}}}};
    // The payload has no is_resolved at all, and a missing flag counts as open.
    const Json customObject = {{"custom", {{"author_todo", platform::json::encode(Json{{"id", "y"}})}}}};
    const Case cases[] = {
        {"custom JSON text", todoEmbed("a", false), false},
        {"resolved given as text in capitals", direct, true},
        {"custom as an object", customObject, false},
        {"an empty id", todoEmbed(" ", false), std::nullopt},
        {"a broken custom text", Json{{"custom", "{not json"}}, std::nullopt},
        {"a number", Json(5), std::nullopt},
        {"an image", Json{{"image", "https://x"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto todo = parseAuthorTodoEmbed(c.value);
        // Stops the test on a mismatch, so the resolved value below is dereferenced only when the
        // case has one.
        ASSERT_EQ(todo.has_value(), c.resolved.has_value()) << c.name;
        if (todo) EXPECT_EQ(todo->isResolved, *c.resolved) << c.name;
    }
    // An embed takes up one position. "ab" covers 0 and 1, the embeds sit at 2 and 3, "c" at 4 and
    // the last embed at 5. The middle embed is resolved, so two of the three are open.
    const Json ops = Json::array({{{"insert", "ab"}}, {{"insert", todoEmbed("a", false)}}, {{"insert", direct}},
                                  {{"insert", "c"}}, {{"insert", todoEmbed("b", false)}}});
    const auto embeds = collectEmbedsWithOffsets(ops);
    ASSERT_EQ(embeds.size(), 3u);
    EXPECT_EQ(embeds[0].offset, 2);
    EXPECT_EQ(embeds[2].offset, 5);
    EXPECT_EQ(countOpenAuthorTodos(ops), 2);
    EXPECT_EQ(countOpenAuthorTodos(Json::array({Json::array({1, 2})})), 0) << "a deep array is no op";
    EXPECT_EQ(countOpenAuthorTodosInStored(QStringLiteral("不是 JSON")), 0);
}

}  // namespace

namespace {

// The map's problem after a sync stored content `from` as `to`.
ProblemPtr synced(int from, int to) { return problem(to)->copyWith({.previousContentId = id(from)}); }

TEST(SyncedContentMoves, AnEditorFollowsOnlyAContentTheNodeNoLongerUses) {
    struct Case {
        const char* name;
        std::vector<ProblemPtr> mindMap;
        // The content id an open editor still holds, and the id it should move to; none means that
        // it stays where it is.
        int held;
        std::optional<int> followed;
    };
    // A move needs a problem whose previous id is the held one, and no problem still using that
    // id. In the first case 1 has become 2 and nothing else holds 1, so the editor follows. In the
    // fourth the same step exists, but another problem still holds 1, so an editor on 1 must stay.
    const std::vector<Case> cases = {
        {"stored as a new version", {synced(1, 2)}, 1, 2},
        {"another problem moved", {problem(3), synced(1, 2)}, 3, std::nullopt},
        {"a copy of a problem the node still holds", {problem(1), problem(std::nullopt)->copyWith({.previousContentId = id(1)})},
         1, std::nullopt},
        {"a previous id another problem still uses", {problem(1), synced(1, 2)}, 1, std::nullopt},
        {"never synced", {problem(1)}, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto moves = SyncedContentMoves::of(*problemNode(9, c.mindMap));
        const auto held = problem(c.held);
        const auto followed = moves.follow(held);
        if (!c.followed) {
            // Without a move the problem comes back as it was given, not as an altered copy.
            EXPECT_EQ(followed, held);
            continue;
        }
        // The new id must reach both the problem and the content inside it, and the old one is
        // kept as the previous id. The text is still the editor's, so following a move does not
        // discard unsaved typing.
        EXPECT_EQ(followed->contentId(), id(*c.followed));
        EXPECT_EQ(followed->previousContentId(), id(c.held));
        EXPECT_EQ(followed->content()->id(), id(*c.followed));
        EXPECT_EQ(followed->content()->content(), held->content()->content()) << "the editor's text stays";
        // Content handed over on its own has to follow the same move as the problem that holds it.
        EXPECT_EQ(moves.follow(held->content())->id(), id(*c.followed));
    }
}

}  // namespace
