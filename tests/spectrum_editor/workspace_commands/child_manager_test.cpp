/*
 * Exercises the manager of a node's children: adding a child through an editor page, taking one
 * from the staging board, and removing, locating and previewing one, with the effects read from
 * the spectrum state, the body document, the sheets and the toasts. The fixture answers the
 * staging picker with a field the tests set, and a timer plays the user in the editor page. A
 * manager made through the helper needs the spectrum loaded first, because its arguments are built
 * from that state. Further tests call, without a manager, the functions that read node references
 * out of a body and those that check and merge an edit seed.
 */
#include "workspace_fixture.h"

#include "app/dialogs/page_context.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/children/child_body_references.h"
#include "spectrum_editor/session/children/child_node_manager.h"
#include "spectrum_editor/session/children/node_seed_ops.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/node_sessions/preview_content_updates.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/scripted_flow_logic.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <algorithm>

namespace {

using namespace workspace_testing;
using platform::json::Json;
using protocol::models::ServerNodeKind;
using testing_support::awaitTask;

class ChildManagerTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // Two characters and the line end: offset 1 lies between the characters, so a block
        // inserted there has text on both sides.
        body = platform::richtext::RichTextController::create(platform::richtext::Delta().insert(QStringLiteral("正文\n")));
        // The field is read when the picker is called, not when it is installed, so a test may
        // change its answer between two calls. Null stands for a user who chose nothing.
        editor::workspaceViewSlots().pasteBoardPicker = [this](QWidget*, platform::state::Container&)
            -> QCoro::Task<NodePtr> { co_return picked; };
    }
    std::shared_ptr<editor::ChildNodeManager> managerFor(const NodePtr& node, bool embedded = false) {
        return editor::ChildNodeManager::create(*container, node,
                                                editor::buildPreviewContentArgs(state(), kSpectrumId, node), body,
                                                embedded, std::make_shared<app::dialogs::WidgetPageContext>(page));
    }
    // The next editor page confirms its node as opened, then closes.
    void confirmNextEditor() {
        // The count is taken before the add starts, so a page left in the list by an earlier round
        // isn't mistaken for the new one.
        const auto seen = editorPages.size();
        // The test body is busy waiting for the add to finish and can't act on the page itself, so
        // the confirmation has to come from the event loop. As a child of the page, the timer
        // can't outlive it.
        auto* timer = new QTimer(page);
        QObject::connect(timer, &QTimer::timeout, timer, [this, seen, timer] {
            // The new page may not exist yet, or its entry may be null; either way the next tick,
            // 5 ms later, looks again.
            if (editorPages.size() <= seen || !editorPages.back()) return;
            // Deletion is deferred because this code runs inside the timer's own signal.
            timer->deleteLater();
            const auto& route = editorRoutes.back();
            // The commit is started before the page closes, and its task is kept rather than
            // awaited here, as waiting inside the timer callback would nest one wait in another.
            commits.push_back(route.onCommit({.node = route.args.node}));
            platform::ui::closeModalOf(editorPages.back());
        });
        timer->start(5);
    }
    void awaitCommits() {
        // Each task is moved out to be awaited, which leaves a spent entry behind; the list must
        // be emptied so that the next round doesn't await it again.
        for (auto& commit : commits) awaitTask(std::move(commit));
        commits.clear();
    }
    [[nodiscard]] std::vector<protocol::Uuid> childIds(const NodePtr& node) const {
        // The node is looked up by id in the current state because the caller's pointer may be an
        // earlier revision with an older child list. The node must exist, since the result is used
        // without a null check.
        return state().findNode(node->id())->childrenIds();
    }
    [[nodiscard]] std::vector<QString> referencedIds() const {
        // The ids come in the order of the blocks in the text, with repeats kept. An embed that
        // names no node is passed over, so the size counts readable references and not embeds.
        std::vector<QString> ids;
        for (const auto& op : body->document().ops())
            if (op.isEmbed())
                if (const auto id = editor::parseNodePastePayload(op.embed())) ids.push_back(*id);
        return ids;
    }
    // A failed ASSERT returns from this helper only; the calling test goes on after it.
    void stage(const NodePtr& node) { ASSERT_TRUE(editor::addToPasteBoard(*container, node)); }

    std::shared_ptr<platform::richtext::RichTextController> body;
    NodePtr picked;
    std::vector<QCoro::Task<>> commits;
};

TEST_F(ChildManagerTest, EachKindIsAddedAtTheOrdinalThenReferencedAtTheCaret) {
    (void)openLoaded();
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    const auto manager = managerFor(mechanics);
    EXPECT_TRUE(manager->offersNewNodes());
    EXPECT_TRUE(manager->offersBodyReferences());
    // The caret is set once, before the loop, so the later rounds depend on where each insertion
    // leaves it.
    body->updateSelection(platform::richtext::Selection::collapsed(1));
    for (const auto kind : {ServerNodeKind::problem, ServerNodeKind::section, ServerNodeKind::directory}) {
        const auto ordinal = manager->childOrdinal();
        // The ordinal counts from one and names the place the next child will get: with three
        // children it is 4.
        EXPECT_EQ(ordinal, static_cast<int>(childIds(mechanics).size()) + 1);
        confirmNextEditor();
        awaitTask(manager->addNewChild(kind));
        // The new child is looked for in the state below, so the commit started by the timer must
        // have finished first.
        awaitCommits();
        const auto& route = editorRoutes.back();
        EXPECT_EQ(route.args.node->kind(), kind);
        EXPECT_EQ(childIds(mechanics).back(), route.args.node->id());
        // The cast throws if the route carries another type, so this also checks what kind of
        // request the editor page was given.
        const auto request = std::any_cast<editor::NewChildNodeRequest>(route.extra);
        EXPECT_EQ(request.parent, mechanics);
        EXPECT_TRUE(request.problems.empty());
    }
    // Three blocks at the caret, each after the one before, the caret after
    // the last.
    ASSERT_EQ(referencedIds().size(), 3u);
    EXPECT_EQ(referencedIds().front(), editorRoutes.front().args.node->id().toString());
    // A block is one position long, so the caret goes from 1 to 2, 3 and 4 over the three rounds.
    EXPECT_EQ(body->selection(), platform::richtext::Selection::collapsed(4));
    EXPECT_EQ(toastCount(), 0);
    EXPECT_EQ(manager->children().size(), childIds(mechanics).size());
    // The last child was referenced in the body by the loop, and its row has to show that.
    EXPECT_TRUE(manager->children().back().introduced);
}

TEST_F(ChildManagerTest, ASectionOnlyReferencesAStagedNodeAndAnEmptyStagingLibraryToasts) {
    (void)openLoaded();
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    ASSERT_EQ(newton->kind(), ServerNodeKind::section);
    const auto manager = managerFor(newton);
    // This is what sets a section apart from the node of the test before: it can refer to nodes in
    // its body but takes no new children.
    EXPECT_FALSE(manager->offersNewNodes());
    awaitTask(manager->takeFromPasteBoard());
    EXPECT_EQ(lastToast(), std::make_pair(QStringLiteral("暂存库为空"), QStringLiteral("请先在思维导图页添加节点到暂存库")));

    const auto heat = nodeTitled(QStringLiteral("热学"));
    stage(heat);
    // Remembered before the pick, so that the comparison afterwards shows the body gained a
    // reference while the structure gained no link.
    const auto before = childIds(newton);
    picked = heat;
    awaitTask(manager->takeFromPasteBoard());
    EXPECT_EQ(childIds(newton), before);
    // Exactly one entry also shows that the earlier attempt with nothing staged left no block
    // behind.
    EXPECT_EQ(referencedIds(), std::vector<QString>{heat->id().toString()});
    // No choice: nothing.
    picked = nullptr;
    awaitTask(manager->takeFromPasteBoard());
    // The one reference is that of the pick before; a null answer neither adds a block nor removes
    // one.
    EXPECT_EQ(referencedIds().size(), 1u);
}

TEST_F(ChildManagerTest, EmbeddedStructureChangesAreToldOncePerNode) {
    (void)openLoaded();
    const auto electricity = nodeTitled(QStringLiteral("电磁学"));
    // The second argument makes the manager an embedded one, which offers no body references and
    // tells of structure changes by a toast.
    const auto manager = managerFor(electricity, true);
    EXPECT_FALSE(manager->offersBodyReferences());
    EXPECT_EQ(manager->emptyText(), QStringLiteral("暂无子节点，新增后将显示在知识树中，并可在当前途衡中引用为解题步骤。"));
    const auto heat = nodeTitled(QStringLiteral("热学"));
    stage(heat);
    picked = heat;
    // Counted as they show: a toast lives 3 s, less than a loaded run of the
    // add below takes.
    const auto structureToasts = [this] {
        // The toasts are kept as bare addresses for comparison only; they are never read through,
        // since a toast may be gone by the time the list is used.
        std::vector<const void*> shown;
        for (const auto* toast : toaster->toasts())
            if (toast->toast().title == QStringLiteral("子节点结构已记入题谱")) shown.push_back(toast);
        return shown;
    };
    awaitTask(manager->takeFromPasteBoard());
    EXPECT_EQ(childIds(electricity).back(), heat->id());
    const auto first = structureToasts();
    EXPECT_EQ(first.size(), 1u);
    confirmNextEditor();
    awaitTask(manager->addNewChild(ServerNodeKind::directory));
    awaitCommits();
    // The first toast may have faded by now, so comparing counts would prove nothing. Instead,
    // whatever still shows under this title must be one that was seen before the second change.
    for (const auto* toast : structureToasts())
        EXPECT_NE(std::find(first.begin(), first.end(), toast), first.end()) << "told a second time";
}

// Embedded, a removal is told once per node, and only when the child has
// left the list: the options sheet returns at once, the staged case after
// the removal.
TEST_F(ChildManagerTest, AnEmbeddedRemovalIsToldOnceAndOnlyWhenTheChildIsGone) {
    (void)openLoaded();
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    const auto manager = managerFor(mechanics, true);
    const auto rows = manager->children();
    // Two different children are removed below, so the node needs at least two rows.
    ASSERT_GE(rows.size(), 2u);
    const auto first = rows[0].node;
    const auto second = rows[1].node;
    // The list grows over the calls and takes a toast once, so its size is the number of different
    // toasts seen so far, including those that have faded since. A toast that came and went
    // between two calls would not be counted.
    std::vector<const void*> told;
    const auto structureToasts = [this, &told] {
        for (const auto* toast : toaster->toasts())
            if (toast->toast().title == QStringLiteral("子节点结构已记入题谱") &&
                std::find(told.begin(), told.end(), toast) == told.end())
                told.push_back(toast);
        return told.size();
    };
    // The ids are read anew on each call, so the same lambda serves before and after a removal.
    const auto listed = [&](const NodePtr& node) {
        const auto ids = childIds(mechanics);
        return std::find(ids.begin(), ids.end(), node->id()) != ids.end();
    };

    awaitTask(manager->removeChild(first));
    ASSERT_EQ(deleteSheets.size(), 1u);
    EXPECT_TRUE(listed(first));
    // The sheet is open but nothing has been deleted, so telling of a change now would be wrong.
    EXPECT_EQ(structureToasts(), 0u);
    // Closing the sheet without choosing keeps the child in place for the next step, which removes
    // the same one once it is staged.
    platform::ui::closeModalOf(deleteSheetViews.back());

    stage(first);
    awaitTask(manager->removeChild(first));
    EXPECT_FALSE(listed(first));
    EXPECT_EQ(structureToasts(), 1u);
    stage(second);
    awaitTask(manager->removeChild(second));
    EXPECT_FALSE(listed(second));
    // Still one: the second child did leave the list, but this node's change had been told
    // already.
    EXPECT_EQ(structureToasts(), 1u);
    // The only sheet is the one for the child that was not staged; the two staged removals opened
    // none.
    EXPECT_EQ(deleteSheets.size(), 1u);
}

TEST_F(ChildManagerTest, RemovingALinkPendingInASessionLeavesTheSpectrumAlone) {
    (void)openLoaded();
    auto keep = container->listen(editor::nodeEditSessionStackProvider, [](const auto&) {});
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    const auto heat = nodeTitled(QStringLiteral("热学"));
    auto session = std::make_shared<editor::NodeEditSession>();
    session->node = mechanics;
    session->seed->pendingChildLinks = {heat->id()};
    container->read(editor::nodeEditSessionStackProvider.notifier())->push(session);
    const auto manager = managerFor(mechanics);
    const auto rows = manager->children();
    // Pending links come after the stored children, so the session's link is the last row.
    ASSERT_TRUE(rows.back().pending);
    EXPECT_EQ(rows.back().node->id(), heat->id());

    // The comparison below is by pointer, so it fails if another snapshot took this one's place,
    // even one with equal contents.
    const auto before = state().snapshotPtr();
    awaitTask(manager->removeChild(heat));
    EXPECT_EQ(lastToast(), std::make_pair(QStringLiteral("已移除"), QStringLiteral("子节点「热学」已从待保存列表中移除")));
    // The test still holds the session that was pushed, and with this single session the link is
    // taken out of that session's own seed.
    EXPECT_TRUE(session->seed->pendingChildLinks.empty());
    EXPECT_EQ(state().snapshotPtr(), before);

    // A real child goes through the branch deletion and its sheet.
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    // The task is held while the event loop runs, so the sheet can be found, checked and closed
    // before the removal is awaited.
    auto removal = manager->removeChild(newton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !deleteSheets.empty(); }, 2000));
    EXPECT_EQ(deleteSheets.back().node->id(), newton->id());
    platform::ui::closeModalOf(deleteSheetViews.back());
    awaitTask(std::move(removal));
}

TEST_F(ChildManagerTest, ARemovalBeforeTheLoadSaysTheDataIsNotReady) {
    const auto stray = protocol::models::ServerNode::create({.childrenIds = std::vector<protocol::Uuid>{},
                                                             .title = QStringLiteral("别处"),
                                                             .problems = std::vector<editor::ProblemPtr>{}});
    // The helper is passed over here because it builds the arguments from the loaded state, which
    // this test does without; the node alone is enough.
    const auto manager = editor::ChildNodeManager::create(*container, stray, {.node = stray}, body, false,
                                                          std::make_shared<app::dialogs::WidgetPageContext>(page));
    auto removal = manager->removeChild(stray);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 1; }, 2000));
    // The cast gives null when the modal holds something else, and the ASSERT then stops before
    // the labels are read.
    auto* dialog = qobject_cast<platform::ui::Dialog*>(host->modalRoutes().back()->content());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("无法删除"));
    EXPECT_EQ(dialog->descriptionLabel()->text(), QStringLiteral("思维导图数据未就绪，请稍后再试"));
    platform::ui::closeModalOf(dialog);
    awaitTask(std::move(removal));
}

TEST_F(ChildManagerTest, LocatingMovesTheCaretToTheFirstReference) {
    (void)openLoaded();
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    const auto manager = managerFor(mechanics);
    // "正" | block | "文": the block sits at 1.
    body->updateSelection({1, 2});
    manager->introduceChild(newton);
    // The text before the block, the block itself and the text after it make three ops.
    EXPECT_EQ(body->document().ops().size(), 3u);
    EXPECT_EQ(body->selection(), platform::richtext::Selection::collapsed(2));
    // This second reference goes in at the caret, at 2, so that the lookup has two to choose from
    // and must take the one at 1.
    manager->introduceChild(newton);
    // The caret is moved away from both blocks first, so that a locate that does nothing can't
    // pass.
    body->updateSelection(platform::richtext::Selection::collapsed(0));
    manager->locateChild(newton);
    // The caret lands before the block, at its own offset, whereas inserting leaves it behind the
    // block.
    EXPECT_EQ(body->selection(), platform::richtext::Selection::collapsed(1));
}

TEST_F(ChildManagerTest, AViewGoneWhileThePickerWaitsChangesNothing) {
    (void)openLoaded();
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    const auto heat = nodeTitled(QStringLiteral("热学"));
    stage(heat);
    // The view is a widget of its own below the page, so it can be deleted alone while the window,
    // the host and the toasts live on.
    QPointer<QWidget> view = new QWidget(page);
    bool asked = false;
    // The coroutine reads its captures from the lambda object it was called on, also after the
    // sleep, so the slot must not be given another picker while this one waits.
    editor::workspaceViewSlots().pasteBoardPicker = [&, heat](QWidget*, platform::state::Container&)
        -> QCoro::Task<NodePtr> {
        asked = true;
        // The pause holds the picker open long enough for the view to be deleted between the
        // question and the answer.
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        co_return heat;
    };
    const auto manager = editor::ChildNodeManager::create(
        *container, mechanics, editor::buildPreviewContentArgs(state(), kSpectrumId, mechanics), body, false,
        std::make_shared<app::dialogs::WidgetPageContext>(view));
    auto taking = manager->takeFromPasteBoard();
    // Without this wait the view might be deleted before the picker was even asked, and another
    // path would be tested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 2000));
    delete view.data();
    // Taken after the deletion and before the answer arrives, so a difference could come only from
    // what the manager does with the picked node.
    const auto before = state().snapshotPtr();
    awaitTask(std::move(taking));
    EXPECT_EQ(state().snapshotPtr(), before);
    EXPECT_TRUE(referencedIds().empty());
    EXPECT_EQ(toastCount(), 0);
}

TEST(ChildBodyReferencesTest, PayloadsAreReadFromNodesOrCustomAndBadInputIsNone) {
    const std::string nodes = R"({"id":"abc","title":"t"})";
    // Encodes a value to JSON text and wraps that text as a string value, the form "custom" may
    // have besides a plain object.
    const auto text = [](const Json& value) { return Json(platform::json::encode(value)); };
    const Json nested = {{"nodes", nodes}};
    // "nodes" may be an object or JSON text, and "custom" may hold such a payload in either form.
    // Of repeated ids the last decides: "first" then "last" gives "last", and "abc" then 7 gives
    // none although a good id came first. The whole text must be valid JSON, so a trailing word or
    // comma, a bad escape or a byte that isn't UTF-8 gives none even when the id was read before
    // it. An empty id counts as none.
    for (const auto& [value, expected] : std::vector<std::pair<Json, std::optional<QString>>>{
             {Json{{"nodes", nodes}}, QStringLiteral("abc")},
             {Json{{"nodes", {{"id", "m"}}}}, QStringLiteral("m")},
             {Json{{"custom", text(nested)}}, QStringLiteral("abc")},
             {Json{{"custom", nested}}, QStringLiteral("abc")},
             {Json{{"nodes", "{broken"}}, std::nullopt},
             {Json{{"custom", "[[[[1]]]]"}}, std::nullopt},
             {Json{{"nodes", 7}}, std::nullopt},
             {Json{{"nodes", R"({"id":""})"}}, std::nullopt},
             // Read in place, as a parse would read them.
             {Json{{"nodes", R"( {"title":{"a":[1,2.5e3,null]},"id":"x\u0041\n"} )"}}, QStringLiteral("xA\n")},
             {Json{{"nodes", R"({"id":"first","id":"last"})"}}, QStringLiteral("last")},
             {Json{{"nodes", R"({"id":"abc","id":7})"}}, std::nullopt},
             {Json{{"nodes", R"({"id":7,"id":"abc"})"}}, QStringLiteral("abc")},
             {Json{{"nodes", R"({"id":"abc"} x)"}}, std::nullopt},
             {Json{{"nodes", R"({"id":"abc",})"}}, std::nullopt},
             {Json{{"nodes", R"({"id":"abc","title":"\q"})"}}, std::nullopt},
             {Json{{"nodes", std::string("{\"id\":\"abc\",\"title\":\"\xff\"}")}}, std::nullopt},
             {Json{{"nodes", R"(["abc"])"}}, std::nullopt},
             {Json{{"nodes", ""}}, std::nullopt},
             {Json("text"), std::nullopt}})
        EXPECT_EQ(editor::parseNodePastePayload(value), expected) << value.dump();
}

// Each node's first reference, by its id lower-cased; a repeated text is the
// same reference again, and a text that names no node leaves the embed's
// "custom" to decide, each time. An id written as a UUID in any case is one
// key, asked by its Uuid or its text; one in braces is another text.
TEST(ChildBodyReferencesTest, EachNodesFirstReferenceOffsetByItsLowerCasedId) {
    const auto reference = [](const char* id) { return editor::nodeReferenceEmbed(QString::fromLatin1(id), QStringLiteral("例")); };
    // "nodes" can't be read, so the id comes from "custom"; it is a capital B and must be found
    // under "b".
    const Json customB{{"nodes", "{broken"}, {"custom", platform::json::encode(Json{{"nodes", R"({"id":"B"})"}})}};
    const auto child = protocol::Uuid::parse(std::string_view("0b1c2d3e-4f50-4a6b-8c7d-9e0fa1b2c3d4"));
    // The number beside an embed is its offset: "ab" takes 0 and 1, the first block is at 2, "c"
    // at 3, and each block after it takes one position.
    platform::richtext::Delta body;
    body.insert(QStringLiteral("ab"));
    body.insertEmbed(reference("A1"));   // 2
    body.insert(QStringLiteral("c"));
    body.insertEmbed(reference("A1"));   // 4: the same again
    body.insertEmbed(reference("a1"));   // 5: the same id in other case
    body.insertEmbed(Json{{"nodes", "{broken"}});  // 6: no reference
    body.insertEmbed(customB);           // 7
    body.insertEmbed(customB);           // 8
    body.insertEmbed(reference("{0b1c2d3e-4f50-4a6b-8c7d-9e0fa1b2c3d4}"));  // 9: a text, not a UUID
    body.insertEmbed(editor::nodeReferenceEmbed(child.toString(), QStringLiteral("旧题名")));  // 10
    body.insertEmbed(reference("0B1C2D3E-4F50-4A6B-8C7D-9E0FA1B2C3D4"));  // 11: the same node
    body.insertEmbed(reference("ffffffff-ffff-ffff-ffff-fffffffffff0"));   // 12: no valid version, still its bytes
    body.insert(QStringLiteral("\n"));
    const auto offsets = editor::firstNodeReferenceOffsets(body);
    // Four of the ten blocks after "ab" repeat an earlier key and one names no node, which leaves
    // five entries. The repeats at 4 and 5 don't move "a1" from 2, the one at 8 leaves "b" at 7,
    // and the one at 11 leaves the child at 10.
    EXPECT_EQ(offsets.byLowerCasedId(),
              (std::map<QString, qint64>{{QStringLiteral("a1"), 2},
                                         {QStringLiteral("b"), 7},
                                         {QStringLiteral("{0b1c2d3e-4f50-4a6b-8c7d-9e0fa1b2c3d4}"), 9},
                                         {QStringLiteral("0b1c2d3e-4f50-4a6b-8c7d-9e0fa1b2c3d4"), 10},
                                         {QStringLiteral("ffffffff-ffff-ffff-ffff-fffffffffff0"), 12}}));
    EXPECT_EQ(offsets.offsetOf(child), 10);
    EXPECT_TRUE(offsets.contains(child));
    EXPECT_EQ(offsets.offsetOf(QStringLiteral("0B1C2D3E-4F50-4A6B-8C7D-9E0FA1B2C3D4")), 10);
    // The text asked for is lower-cased like the keys, so "A1" finds "a1".
    EXPECT_EQ(offsets.offsetOf(QStringLiteral("A1")), 2);
    EXPECT_EQ(offsets.offsetOf(QStringLiteral("a2")), std::nullopt);
    EXPECT_FALSE(offsets.contains(protocol::Uuid::v4()));
    EXPECT_TRUE(editor::firstNodeReferenceOffsets(platform::richtext::Delta()).empty());
}

TEST_F(ChildManagerTest, AFlowWithMustFixFindingsBlocksTheMergeAndToastsTheFirst) {
    auto logic = std::make_shared<editor::testing::ScriptedFlowLogic>();
    // Two findings are reported so that the toast can be seen to quote the first of them.
    logic->validate = [](const editor::FlowPtr&, const auto&, bool) {
        editor::SolutionFlowCheckReport report;
        for (const char* text : {"第一处须修复", "第二处须修复"})
            report.mustFix.push_back({.segmentId = protocol::Uuid::v4(), .propositionId = protocol::Uuid::v4(),
                                      .message = QString::fromUtf8(text)});
        return report;
    };
    // The registered logic is shared beyond this test, so the one it replaces is kept to be put
    // back at the end.
    const auto previous = editor::registerSolutionFlowLogic(logic);
    editor::NodeEditSeed seed;
    seed.solutionFlows = physics.editSpectrum->spectrum()->solutionFlows().value_or(std::vector<editor::FlowPtr>{});
    // One flow is enough to have the validation called.
    seed.solutionFlows.resize(1);
    // A copy from before the check, to show that a blocked save leaves the seed's flows as they
    // were.
    const auto flows = seed.solutionFlows;
    EXPECT_FALSE(editor::checkFlowsBeforeSave(seed, std::make_shared<app::dialogs::WidgetPageContext>(page)));
    EXPECT_EQ(lastToast().first, QStringLiteral("途衡存在须修复项，无法保存：第一处须修复"));
    EXPECT_EQ(seed.solutionFlows, flows);
    logic->validate = nullptr;
    // With no finding there is nothing to tell, so the page context may be null.
    EXPECT_TRUE(editor::checkFlowsBeforeSave(seed, nullptr));
    // The checks above are EXPECTs, which don't return on failure, so this line is reached even
    // when one of them fails.
    editor::registerSolutionFlowLogic(previous);
}

TEST(NodeSeedOpsTest, ASeedMergesItsLinksOnceAndASeedWithoutFlowsPasses) {
    editor::NodeEditSeed draft;
    const auto link = protocol::Uuid::v4();
    draft.pendingChildLinks = {link};
    editor::NodeEditSeed seed;
    seed.pendingChildLinks = {link, protocol::Uuid::v4()};
    // The seed has no flows, so the check passes without a page to show a toast on.
    EXPECT_TRUE(editor::checkFlowsBeforeSave(seed, nullptr));
    editor::applyNodeEditSeed(draft, seed);
    // The draft holds {a} and the seed {a, b}: the merge gives {a, b}, so 2 and not 3.
    EXPECT_EQ(draft.pendingChildLinks.size(), 2u);
}

// The previews' side as far as the manager asks it: the problem on show.
class ShownProblemAt : public editor::PreviewContentUpdates {
public:
    explicit ShownProblemAt(int index) : index_(index) {}
    void update(platform::state::Container&, const editor::PreviewArgsPtr&, const editor::PreviewNodeChange&) override {}
    void reload(platform::state::Container&, const editor::PreviewArgsPtr&, NodePtr) override {}
    void reloadPreviewsOf(platform::state::Container&, NodePtr) override {}
    std::optional<int> shownProblemIndex(platform::state::Container&, const editor::PreviewArgsPtr& args) override {
        // Kept so that the test can tell which preview the manager asked about.
        asked = args;
        return index_;
    }
    editor::PreviewArgsPtr asked;

private:
    int index_;
};

TEST_F(ChildManagerTest, AChildsPreviewPageEditsItAtTheProblemOnShowClosingThePageFirst) {
    (void)openLoaded();
    NodePtr parent;
    NodePtr child;
    // The loops run on after a match, and the test on child keeps the first one; parent is set
    // together with it, so the two belong to each other.
    for (const auto& candidate : state().snapshot().nodes())
        for (const auto& each : state().mindMapIndex().children(candidate->id()))
            if (!child && each->kind() == ServerNodeKind::problem) {
                parent = candidate;
                child = each;
            }
    ASSERT_TRUE(child);
    // Index 1 differs from the 0 an editor might start with by default, so the value must have
    // come from the preview.
    const auto updates = std::make_shared<ShownProblemAt>(1);
    editor::registerPreviewContentUpdates(updates);
    // The page's own preview, as the reader side hands it to the header.
    const auto shown = std::make_shared<const editor::PreviewContentArgs>();
    // Turns null when the page is destroyed, which is how the test sees that the page has closed.
    QPointer<QWidget> childPage;
    // The page is made here as a bare widget that holds just the header items. The lambda refers
    // to locals of this test, which is why the slot is cleared at the end.
    editor::workspaceViewSlots().childNodeEditorPage = [&](platform::state::Container& c,
                                                           const editor::NodeEditorRoute& route) -> QWidget* {
        auto* view = new QWidget;
        auto* row = new QHBoxLayout(view);
        // The manager's header callback gets the preview's arguments wrapped in a std::any, as its
        // signature asks; the layout then takes the items into the page.
        if (route.headerItems)
            for (auto* item : route.headerItems(c, std::any(shown))) row->addWidget(item);
        childPage = view;
        return view;
    };
    const auto manager = managerFor(parent);
    // The task stays unawaited while the test plays the user on the page that it opens.
    auto previewing = manager->previewChild(child);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !childPage.isNull(); }, 2000));
    auto* edit = childPage->findChild<platform::ui::Button*>(QStringLiteral("child-preview-edit"));
    ASSERT_TRUE(edit) << "the page's header holds the child's \"编辑\"";
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editorRoutes.empty(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return childPage.isNull(); }, 2000)) << "the preview page closed first";
    // Equal pointers show that the very arguments handed to the header were passed on, and not a
    // set the manager built itself.
    EXPECT_EQ(updates->asked, shown);
    const auto& route = editorRoutes.back();
    EXPECT_EQ(route.args.node->id(), child->id());
    EXPECT_EQ(route.args.initialProblemIndex, 1) << "the problem the preview showed";
    EXPECT_EQ(std::any_cast<editor::NewChildNodeRequest>(route.extra).parent, parent);

    platform::ui::closeModalOf(editorPages.back());
    awaitTask(std::move(previewing));
    // Both registrations reach beyond this test, so they are taken back before its objects go.
    editor::registerPreviewContentUpdates(nullptr);
    editor::workspaceViewSlots().childNodeEditorPage = nullptr;
}

}  // namespace
