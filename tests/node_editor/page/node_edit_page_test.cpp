/*
 * The node edit page is tested from opening to closing against a loaded spectrum: fetching
 * contents, tracking changes, confirming, backing out, and committing drafts through the save
 * service. Most tests open a node through the fixture, wait for its content, type into the title
 * or change a problem's controller, and then read the result from the workspace's state. The
 * fixture's opening task becomes ready when the page has closed, so waiting on it is how a test
 * sees the page leave. Tasks that ask a question are started first, answered by a click and
 * awaited last. Sessions and focus change through later events, hence the frames run before those
 * checks.
 */
#include "page_fixture.h"

#include "node_editor/content/snapshot_hydration.h"
#include "node_editor/page/node_edit_dirty.h"
#include "node_editor/page/node_edit_leave.h"
#include "platform/async/clock.h"
#include "platform/richtext/rich_text_controller.h"
#include "content/editor/node_title_rich_field.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "content/editor/editor_overlay_toolbar.h"
#include "node_editor/page/node_edit_viewport.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/node_sessions/draft_detection.h"
#include "app/palette/command_registry.h"
#include "spectrum_editor/views/workspace/node_edit_session_pin_access.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/restore/snapshot_content_source.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "app/dialogs/active_scope.h"
#include "spectrum_editor/session/scripted_flow_logic.h"
#include "spectrum_editor/session/flows/default_solution_flow.h"

#include "content/embeds/author_todo.h"
#include "content/embeds/todo_edit_dialog.h"
#include "content/format/canonical_delta.h"
#include "content/format/math_embed_data.h"
#include "content/format/plain_text.h"
#include "content/format/scope_references.h"
#include "content/format/stored_documents.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/problem/problem_editor_state.h"
#include "platform/storage/app_directories.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using namespace node_page_testing;
using node_editor::NodeEditorConfirmButtonVariant;
using node_editor::NodeEditorConfirmPressSemantics;
using testing_support::awaitTask;

// A problem node whose problems name their contents but carry none, so
// that the page has to fetch them.
NodePtr withoutContents(const NodePtr& node) {
    std::vector<editor::ProblemPtr> problems;
    // The id is read from the content that is being dropped, so each problem passed in must carry
    // a content with an id.
    for (const auto& problem : node->problems())
        problems.push_back(problem->copyWith({.content = nullptr, .contentId = *problem->content()->id()}));
    return node->copyWith({.problems = problems});
}

TEST_F(NodeEditPageTest, OpensWithTheSkeletonThenShowsTheContentFetchedOnce) {
    (void)openLoaded();
    const auto node = withoutContents(firstProblemNode());
    // The workspace's own copy loses its contents as well, so the page cannot take them from there
    // in place of fetching.
    notifier()->upsertNode(node, std::nullopt);
    // The count is taken right before opening, so calls made while the spectrum loaded don't
    // matter.
    const auto fetches = callsTo("problem", "getOwnedProblemContents");
    openNode(node);
    auto* frame = awaitFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->titleLabel()->text(), QStringLiteral("编辑题型"));
    // The fetch may already have ended by now, so either the skeleton or the content is accepted.
    EXPECT_TRUE(frame->page()->findChild<QWidget*>(QStringLiteral("node-edit-skeleton")) || frame->page()->hasContent());
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    EXPECT_EQ(callsTo("problem", "getOwnedProblemContents"), fetches + 1);
    typeInTitle(QStringLiteral("新"));
    // An edit must not start another fetch.
    EXPECT_EQ(callsTo("problem", "getOwnedProblemContents"), fetches + 1);
    // The session of the node is on the stack after the frame.
    const auto stack = container->read(editor::nodeEditSessionStackProvider);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back()->nodeId(), node->id());
    const auto draft = stack.back()->draftNode();
    // The node was opened without contents, so having them in the draft shows that the fetched
    // ones reached the session.
    for (const auto& problem : draft->problems()) EXPECT_TRUE(problem->content());
}

TEST_F(NodeEditPageTest, TheConfirmButtonFollowsTheBaselineAndTheTitle) {
    (void)openLoaded();
    openNode(firstProblemNode());
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    // The state is asked for anew on each call, because every edit below changes it.
    const auto state = [&] { return editPage->confirmState(); };
    EXPECT_EQ(state().semantics, NodeEditorConfirmPressSemantics::zeroWritePop);
    EXPECT_EQ(state().variant, NodeEditorConfirmButtonVariant::outlineEnabled);
    typeInTitle(QStringLiteral("改"));
    EXPECT_EQ(state().semantics, NodeEditorConfirmPressSemantics::commitSave);
    EXPECT_EQ(state().variant, NodeEditorConfirmButtonVariant::primaryEnabled);
    EXPECT_TRUE(notifier()->nodesEditedSinceSave.contains(*editPage->nodeId()));
    eraseTitleStart(1);
    // Taking back the one typed character makes the page clean again: the title is compared with
    // its baseline, and a past edit alone does not count.
    EXPECT_EQ(state().semantics, NodeEditorConfirmPressSemantics::zeroWritePop);
    // The spectrum stays marked as changed: the mark is made once.
    EXPECT_TRUE(state().enabled);
    EXPECT_TRUE(this->state().hasUnsavedChanges());
}

// The title draws its formulas and to-dos with their own views (not the
// muted chip of an unknown embed), and its "/todo" opens the to-do dialog.
TEST_F(NodeEditPageTest, TheTitleDrawsItsFormulaAndToDoAndItsToDoTriggerOpensTheDialog) {
    (void)openLoaded();
    openNode(firstProblemNode());
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    auto& title = *editPage->titleController();
    // The document ends with a line break, so its last place for content is length - 1. With a
    // length of 5, the formula goes to 4 and the to-do to 5.
    const qint64 end = title.length() - 1;
    title.replace(end, 0,
                  platform::richtext::Delta()
                      .insertEmbed(content::format::buildMathBlockEmbed(std::nullopt, QStringLiteral("x^2"), std::nullopt,
                                                                        std::nullopt))
                      .insertEmbed(content::embeds::authorTodoEmbedValue(platform::json::Json{
                          {"id", "t"}, {"type_id", 0}, {"content", "核对"}, {"is_resolved", false}})));
    runFrames();
    auto* editor = editPage->titleField()->editor();
    // Each embed takes one position, so the two inserted views are at end and end + 1.
    for (const qint64 at : {end, end + 1}) {
        ASSERT_NE(editor->embedViewAt(at), nullptr) << at;
        EXPECT_EQ(dynamic_cast<platform::richtext::EmbedChipView*>(editor->embedViewAt(at)), nullptr) << at;
    }
    title.updateSelection(platform::richtext::Selection::collapsed(title.length() - 1));
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("/todo"));
    runFrames();
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->window()->findChild<content::embeds::TodoEditDialog*>() != nullptr; }, 3000));
    EXPECT_TRUE(clickDialogButton(QStringLiteral("取消")));
    runFrames();
}

TEST(NodeEditConfirmState, FollowsTrackingPendingDirtyAndThePlace) {
    struct Case {
        bool tracking, dirty, pending, embedded;
        NodeEditorConfirmPressSemantics expected;
    };
    // Without tracking nothing can be confirmed, even when dirty and pending are both set. With
    // tracking, either of the two is enough for a save. A clean page differs by place: on its own
    // it can simply close, while an embedded one has nothing to do.
    const Case cases[] = {
        {false, true, true, false, NodeEditorConfirmPressSemantics::none},
        {true, false, false, false, NodeEditorConfirmPressSemantics::zeroWritePop},
        {true, true, false, false, NodeEditorConfirmPressSemantics::commitSave},
        {true, false, true, false, NodeEditorConfirmPressSemantics::commitSave},
        {true, false, false, true, NodeEditorConfirmPressSemantics::none},
        {true, false, true, true, NodeEditorConfirmPressSemantics::commitSave},
    };
    for (const auto& c : cases)
        EXPECT_EQ(node_editor::confirmStateOf({.tracking = c.tracking, .dirty = c.dirty}, c.pending, c.embedded).semantics,
                  c.expected)
            << c.tracking << c.dirty << c.pending << c.embedded;
}

TEST_F(NodeEditPageTest, ConfirmingSavesTheTitleThroughTheSessionAndCloses) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    openNode(node);
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    typeInTitle(QStringLiteral("新标题"));
    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    EXPECT_TRUE(state().findNode(node->id())->title().contains(QStringLiteral("新标题")));
    // The save takes the node out of the set that typing had put it in.
    EXPECT_FALSE(notifier()->nodesEditedSinceSave.contains(node->id()));
    // The session leaves the stack a little after the page has closed, so the stack is read after
    // these frames.
    runFrames();
    EXPECT_TRUE(container->read(editor::nodeEditSessionStackProvider).empty());
}

// A node whose flows still carry warnings asks before its save, with the
// toolkit's dialog over the page: the editing scope under it stays as it was,
// "返回修改" keeps the page and writes nothing, "继续保存" saves.
TEST_F(NodeEditPageTest, FlowWarningsAreConfirmedOverThePageBeforeTheSave) {
    // The replacement logic has to be in place before the page opens and last through both
    // confirmations, so it is declared first and goes last.
    editor::testing::ScopedFlowLogic flowLogic;
    // Every flow gets one warning, whatever it holds, so the dialog depends only on there being a
    // flow to check.
    flowLogic.logic->validate = [](const editor::FlowPtr&, const auto&, bool) {
        editor::SolutionFlowCheckReport report;
        report.issueReport.issues.push_back({.message = QStringLiteral("线索「已知量」没有步骤引用")});
        return report;
    };
    (void)openLoaded();
    const auto node = firstProblemNode();
    openNode(node);
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    runFrames();
    const auto stack = container->read(editor::nodeEditSessionStackProvider);
    ASSERT_FALSE(stack.empty());
    // The session's seed is given a flow of its own, tied to the first problem's content, so that
    // the validation above has something to run on.
    editor::NodeEditSeed::setSolutionFlows(
        *stack.back()->seed, {editor::defaultSolutionFlow(protocol::models::SolutionFlowScopeKind::problem,
                                                          node->problems().front()->contentId()->toString())});
    typeInTitle(QStringLiteral("改"));
    // Read before the click, to show that the warning dialog does not become the active scope.
    const auto scopeBefore = container->read(app::dialogs::activeScopeProvider).scope;
    // The dialog is found by its title, so another dialog can't be taken for it. Null means it
    // isn't open, which serves the waits for its coming and for its going.
    const auto warningDialog = [&]() -> platform::ui::Dialog* {
        for (auto* dialog : host->window()->findChildren<platform::ui::Dialog*>())
            if (dialog->titleLabel()->text() == QStringLiteral("存在未修复提示")) return dialog;
        return nullptr;
    };

    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return warningDialog() != nullptr; }, 3000));
    EXPECT_TRUE(warningDialog()->findChild<platform::ui::Label*>() != nullptr);
    EXPECT_EQ(container->read(app::dialogs::activeScopeProvider).scope, scopeBefore);
    ASSERT_TRUE(clickDialogButton(QStringLiteral("返回修改")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return warningDialog() == nullptr; }, 3000));
    // A save that went on in spite of the answer would get time to show up before the checks
    // below.
    QTest::qWait(50);
    EXPECT_TRUE(pageOpen());
    EXPECT_FALSE(state().findNode(node->id())->title().contains(QStringLiteral("改")));

    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    // The warning is asked again on the second confirmation; the earlier answer is not remembered.
    ASSERT_TRUE(clickDialogButton(QStringLiteral("继续保存")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 15000));
    EXPECT_TRUE(state().findNode(node->id())->title().contains(QStringLiteral("改")));
}

// A sync started as a confirmed page goes, while its session is still on
// the stack (it leaves in a microtask), sends the confirmed stem: the gone
// page's session holds no draft to commit over it.
TEST_F(NodeEditPageTest, ASyncStartedAsAConfirmedPageGoesSendsTheConfirmedEdit) {
    (void)openLoaded();
    // As the workspace pins it: the stack outlives the page.
    const workspace::NodeEditSessionStackPinScope pin(*container, editor::NodeEditSessionStackPinAnchor::authorWorkspace);
    const auto node = firstProblemNode();
    openNode(node);
    // The pointer clears itself when the page is destroyed, which the check after the deletion
    // relies on.
    QPointer<node_editor::NodeEditPage> editPage = awaitContent();
    ASSERT_TRUE(editPage);
    // The provider is keyed by the page's own arguments and the problem's key, so this reaches the
    // very state the page edits and not a second one.
    const node_editor::ProblemEditorKey key{editPage->inputs().args, node_editor::problemKeyOf(node->problems()[0])};
    awaitTask(container->read(node_editor::problemEditorProvider(key).future()))
        .contentController->replace(0, 0, platform::richtext::Delta().insert(QStringLiteral("确认过")));
    typeInTitle(QStringLiteral("改"));
    QPointer<platform::ui::ModalRoute> route = platform::ui::ModalRoute::of(editPage);
    ASSERT_TRUE(route);
    bool closing = false;
    // The flag is set as soon as the route begins to close, which is earlier than the opening task
    // becoming ready. The test needs that moment, while the session is still on the stack.
    QObject::connect(route, &platform::ui::ModalRoute::closing, [&] { closing = true; });
    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing; }, 5000));
    // The confirmed page goes at once, and the sync starts before any event
    // (the session's removal among them) runs.
    delete route.data();
    ASSERT_FALSE(editPage);
    // This guards the test itself: with the session already gone, the sync below would have
    // nothing to trip over.
    ASSERT_FALSE(container->read(editor::nodeEditSessionStackProvider).empty());
    // The session is still listed, yet it must report no pending draft, or the sync would commit
    // old contents over the confirmed ones.
    EXPECT_FALSE(editor::DraftDetectionMixin::anySessionHasPendingDraft(*notifier(), state()));
    awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("mindmap.sync"), commandContext()));
    const auto synced = state().findNode(node->id());
    // The content id is taken from the synced node and not from the one opened at the start, so
    // the lookup in the store holds even if the sync gives the content a new id.
    ASSERT_TRUE(synced && synced->problems()[0]->contentId());
    EXPECT_TRUE(synced->problems()[0]->content()->content().contains(QStringLiteral("确认过")));
    // The edit is looked for twice, in the workspace's state and in the store, since a sync could
    // keep the first right and still send an old stem.
    const auto stored = model->store().content(synced->problems()[0]->contentId()->toString());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(QString::fromStdString(stored->value("content", std::string())).contains(QStringLiteral("确认过")));
}

// The page in its frame has its entry in the registry of the floating
// toolbar that covers it, tells it where the focused editor is, and takes
// the entry out when it goes.
TEST_F(NodeEditPageTest, ThePageRegistersWithItsToolbarAndReportsTheFocusedEditor) {
    (void)openLoaded();
    openNode(firstProblemNode());
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    QPointer<content::editor::EditorOverlayToolbar> toolbar = content::editor::EditorOverlayToolbar::of(editPage);
    ASSERT_TRUE(toolbar);
    const auto key = editPage->editorNodeKey();
    // The entry is looked up on each call, because the page updates it while the test runs.
    const auto entry = [&] { return toolbar->registry().registrationOf(key); };
    ASSERT_TRUE(entry());
    EXPECT_FALSE(entry()->embedded);
    EXPECT_TRUE(entry()->viewportTop);
    EXPECT_EQ(entry()->scrollOffset, 0.0);
    // With no editor focused there is no rectangle to report; it appears after the focus below.
    EXPECT_FALSE(entry()->editorRect);
    window->activateWindow();
    editPage->titleField()->editor()->setFocus();
    // The activation and the focus are told through events, later under
    // load; the page reports the focused editor after the next frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editPage->titleField()->editor()->hasFocus(); }, 3000));
    QCoreApplication::processEvents();
    runFrames();
    ASSERT_TRUE(entry()->editorRect);
    // The rectangle is compared in global coordinates.
    EXPECT_EQ(entry()->editorRect, node_editor::globalRectOf(editPage->titleField()->editor()));

    // A page of the panel's kind, removed inside a host that stays, takes
    // its entry with it.
    auto* column = new QWidget;
    // This toolbar belongs to the column and not to the page's frame, so the entry is tested
    // against a host that outlives the page.
    content::editor::EditorOverlayToolbar panelToolbar(*container, column, true);
    QPointer<node_editor::NodeEditPage> embedded = new node_editor::NodeEditPage(
        *container,
        {.args = std::make_shared<const editor::PreviewContentArgs>(
             editor::buildPreviewContentArgs(state(), kSpectrumId, firstProblemNode())),
         .onSave = [](NodePtr, std::shared_ptr<editor::NodeEditSeed>) -> QCoro::Task<> { co_return; },
         .embedded = true,
         .closeOnConfirm = false},
        column);
    // The entry is looked up once the content is there and frames have run, as with the page in
    // its frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return embedded->hasContent(); }, 5000));
    runFrames();
    const auto embeddedKey = embedded->editorNodeKey();
    ASSERT_TRUE(panelToolbar.registry().registrationOf(embeddedKey));
    EXPECT_TRUE(panelToolbar.registry().registrationOf(embeddedKey)->embedded);
    delete embedded.data();
    // No events run between the deletion and this check, so the page has to take its entry out
    // while it is being destroyed, not in a later callback.
    EXPECT_FALSE(panelToolbar.registry().registrationOf(embeddedKey));
    runFrames();
}

TEST_F(NodeEditPageTest, AnUntouchedNodeLeavesWithoutWriting) {
    (void)openLoaded();
    openNode(firstProblemNode());
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    // The snapshot is compared by pointer, so replacing it with an equal copy would count as a
    // write too.
    const auto before = state().snapshotPtr();
    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    EXPECT_EQ(state().snapshotPtr(), before);
}

TEST_F(NodeEditPageTest, BackingOutOfAChangedNodeAsksFirst) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    openNode(node);
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    typeInTitle(QStringLiteral("未确认"));
    auto* frame = host->findChild<node_editor::NodeEditPageScaffold*>();
    // The key goes to the title's editor and not to the frame, which shows that Escape gets from a
    // focused field to the back handling.
    QTest::keyClick(static_cast<QWidget*>(editPage->titleField()->editor()), Qt::Key_Escape);
    ASSERT_TRUE(clickDialogButton(QStringLiteral("取消")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->findChildren<platform::ui::Dialog*>().isEmpty(); }, 3000));
    EXPECT_TRUE(pageOpen());
    // The first back's question has ended once its answer reached it.
    QTest::qWait(100);
    // The second back calls the handler directly and keeps its task, since the task ends only
    // after the dialog is answered.
    auto back = frame->handleBack();
    ASSERT_TRUE(clickDialogButton(QStringLiteral("确定")));
    awaitTask(std::move(back));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    // Leaving after the question drops the edit, so the title equals the one the node was opened
    // with.
    EXPECT_EQ(state().findNode(node->id())->title(), node->title());
}

TEST_F(NodeEditPageTest, ACleanNodeLeavesOnBackWithoutADialog) {
    (void)openLoaded();
    openNode(firstProblemNode());
    ASSERT_TRUE(awaitContent());
    // No button is clicked here, so a question asked by mistake would keep the task from ending.
    awaitTask(host->findChild<node_editor::NodeEditPageScaffold*>()->handleBack());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
}

TEST_F(NodeEditPageTest, AFailedSaveShowsItsToastAndKeepsThePage) {
    (void)openLoaded();
    // The route's task is kept here and not in the fixture, so this test has to close the page and
    // await the task itself.
    auto route = editor::pushNodeEditorRoute(
        page, {.args = editor::buildPreviewContentArgs(state(), kSpectrumId, firstProblemNode()),
               .onCommit = [](editor::NodeEditResult) -> QCoro::Task<> {
                   // The co_return behind the throw is not reached, but it makes the lambda a
                   // coroutine. The error is therefore kept in the task and comes out where the
                   // task is awaited, not at the call.
                   throw platform::StateError(QStringLiteral("磁盘已满"));
                   co_return;
               }});
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    typeInTitle(QStringLiteral("改"));
    // The await returns normally although the commit threw: the page catches the error and turns
    // it into the toast.
    awaitTask(editPage->confirmNodeEdit());
    EXPECT_EQ(lastToast().first, QStringLiteral("保存失败"));
    EXPECT_TRUE(lastToast().second.contains(QStringLiteral("磁盘已满")));
    EXPECT_TRUE(pageOpen());
    EXPECT_TRUE(editPage->confirmButton()->isEnabled());
    // The change still counts as unsaved after the failure, so the same button can try again.
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);
    (void)platform::ui::closeModalOf(editPage);
    awaitTask(std::move(route));
}

TEST_F(NodeEditPageTest, ChangesOfAPendingNodeCommitOnce400msAfterTheLast) {
    (void)openLoaded();
    platform::async::VirtualClock clock;
    // The virtual clock is put in place before the page opens, so that the page's delays are
    // measured on it and move only through advance().
    platform::async::ClockOverride useClock(clock);
    // A new id without children makes this a separate node, and inserting it as a root makes it
    // pending, which is what turns on the delayed commit.
    const auto fresh = firstProblemNode()->copyWith({.id = protocol::Uuid::v4(), .childrenIds = std::vector<protocol::Uuid>{}});
    notifier()->insertRootAt(fresh, 1);
    ASSERT_TRUE(state().snapshot().pendingNodeIds().contains(fresh->id()));
    openNode(state().findNode(fresh->id()));
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    const auto history = state().snapshotPtr();
    // The changes fall at 0, 30, up to 270 ms, and the loop ends at 300. Advancing by 369 gives
    // 669, which is 399 ms after the last change, and 2 more gives 401. A delay counted from the
    // first change would already have run out at 400 and fail the check in between.
    for (int i = 0; i < 10; ++i) {
        typeInTitle(QStringLiteral("字"));
        clock.advance(std::chrono::milliseconds(30));
    }
    EXPECT_EQ(state().snapshotPtr(), history);
    // 400 ms after the last change, not before.
    clock.advance(std::chrono::milliseconds(369));
    QCoreApplication::processEvents();
    EXPECT_EQ(state().snapshotPtr(), history);
    clock.advance(std::chrono::milliseconds(2));
    // This wait is in real time: the virtual clock only starts the commit, and the event loop has
    // to carry it out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().snapshotPtr() != history; }, 3000));
    EXPECT_TRUE(state().findNode(fresh->id())->title().contains(QStringLiteral("字字字字字字字字字字")));
    // The commit's silent local save ends before the test does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().isSavedLocally(); }, 5000));
    const auto afterOne = state().snapshotPtr();
    // More than two further delays pass without an edit, so a timer that started itself again
    // would commit a second time here.
    clock.advance(std::chrono::milliseconds(1000));
    QCoreApplication::processEvents();
    EXPECT_EQ(state().snapshotPtr(), afterOne);
}

TEST_F(NodeEditPageTest, CollectingDraftsCommitsTheOpenEditorsTitle) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    openNode(node);
    ASSERT_TRUE(awaitContent());
    typeInTitle(QStringLiteral("收集"));
    const auto result = awaitTask(container->read(editor::mindmapSaveServiceProvider.notifier())->collectPendingDrafts({}));
    // Exactly one id is expected: nodes that aren't open in a session must not turn up among the
    // committed ones.
    ASSERT_EQ(result.committedNodeIds, std::vector<protocol::Uuid>{node->id()});
    EXPECT_TRUE(state().findNode(node->id())->title().contains(QStringLiteral("收集")));
    // Nothing new: a second walk commits nothing.
    const auto again = awaitTask(container->read(editor::mindmapSaveServiceProvider.notifier())->collectPendingDrafts({}));
    EXPECT_TRUE(again.committedNodeIds.empty());
}

TEST_F(NodeEditPageTest, TheSnapshotLayersComeFromOneFetch) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    const auto fetches = callsTo("problem", "getOwnedProblemContents");
    node_editor::SnapshotHydration hydration;
    const auto layers = awaitTask(hydration.load(*container, {.node = node, .spectrumId = kSpectrumId}));
    EXPECT_EQ(callsTo("problem", "getOwnedProblemContents"), fetches + 1);
    // The problems are compared by index below, so their number is checked first.
    ASSERT_EQ(layers.current->problems().size(), node->problems().size());
    // The current layer must hold the stored text as it is, not a converted form of it.
    EXPECT_EQ(layers.current->problems()[0]->content()->content(), node->problems()[0]->content()->content());
    // A problem without a previous content shows a blank one in that layer.
    for (const auto& problem : layers.previous->problems()) EXPECT_TRUE(problem->content());
}

}  // namespace

namespace {

using namespace node_page_testing;
using testing_support::awaitTask;
using content::media::PendingMediaStatus;

// A new root (pending in the mind map) opened and retitled.
class PendingNodeTest : public NodeEditPageTest {
protected:
    // Returns null if the content doesn't appear in time, so callers must check the result. The
    // node is opened as found in the state after the insertion, and `fresh` is kept for its id.
    node_editor::NodeEditPageScaffold* openRetitledPendingNode() {
        (void)openLoaded();
        fresh = firstProblemNode()->copyWith({.id = protocol::Uuid::v4(), .childrenIds = std::vector<protocol::Uuid>{}});
        notifier()->insertRootAt(fresh, 1);
        openNode(state().findNode(fresh->id()));
        if (!awaitContent()) return nullptr;
        typeInTitle(QStringLiteral("挂起"));
        return host->findChild<node_editor::NodeEditPageScaffold*>();
    }
    NodePtr fresh;
};

TEST_F(PendingNodeTest, APendingNodeIsCommittedOnBackWithoutAQuestion) {
    auto* frame = openRetitledPendingNode();
    ASSERT_TRUE(frame);
    awaitTask(frame->handleBack());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    // The task ended without a click, and no dialog is left behind either: a pending node's edit
    // is kept on back, where that of a saved node is asked about.
    EXPECT_TRUE(host->findChildren<platform::ui::Dialog*>().isEmpty());
    EXPECT_TRUE(state().findNode(fresh->id())->title().contains(QStringLiteral("挂起")));
}

// The commit on back may fail (here the local save cannot create its
// folder); the failure is shown and the page stays with its content
// instead of the error escaping the back handler.
TEST_F(PendingNodeTest, ACommitThatFailsOnBackShowsSaveFailedAndKeepsThePage) {
    auto* frame = openRetitledPendingNode();
    ASSERT_TRUE(frame);
    const QString cache = QDir(platform::storage::AppDirectories::applicationSupport()).filePath("mindmap_local_cache");
    // A plain file takes the folder's place, so creating the folder fails whatever rights the test
    // runs with. The old folder has to go first, since a file can't be opened for writing under
    // the name of an existing folder.
    QDir(cache).removeRecursively();
    QFile blocker(cache);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    awaitTask(frame->handleBack());
    EXPECT_EQ(lastToast().first, QStringLiteral("保存失败"));
    EXPECT_TRUE(pageOpen());
    // The typed title must still be in the page, so that the author loses nothing by the failure.
    EXPECT_TRUE(frame->page()->titleJson().contains(QStringLiteral("挂起")));
    // The file is removed so that later tests can create the folder again.
    QFile::remove(cache);
}

// Uploads running while the author leaves: each of the three choices.
class UploadLeaveTest : public NodeEditPageTest {
protected:
    void addRunningUpload() {
        content::media::PendingMediaUpload upload;
        upload.embedUuid = protocol::Uuid::v4().toString();
        upload.nodeId = firstProblemNode()->id();
        // The upload has the same spectrum id that check() asks about, which ties the two
        // together.
        upload.spectrumId = kSpectrumId;
        upload.contentType = QStringLiteral("image/png");
        upload.fileName = QStringLiteral("a.png");
        upload.bytes = QByteArray(16, 'x');
        upload.status = PendingMediaStatus::uploading;
        container->read(content::media::pendingMediaProvider.notifier())->addUpload(upload);
    }
    QCoro::Task<node_editor::PendingUploadLeaveCheck> check() {
        return node_editor::checkPendingUploadsBeforeLeave(QPointer<QWidget>(page), *container, kSpectrumId);
    }
};

TEST_F(UploadLeaveTest, EachChoiceLeavesOrStaysAsItSays) {
    (void)openLoaded();
    // With nothing running, the check answers at once and opens no dialog, so no click is needed.
    EXPECT_EQ(awaitTask(check()), (node_editor::PendingUploadLeaveCheck{true, true}));
    addRunningUpload();
    struct Case {
        QString choice;
        node_editor::PendingUploadLeaveCheck expected;
        bool uploadsLeft;
    };
    // The first flag says whether to leave, the second whether the uploads are kept. One upload
    // serves all three cases, so the order matters: the two choices that keep it come first, and
    // discarding, which empties the list, comes last.
    const Case cases[] = {
        {QString::fromUtf16(node_editor::kKeepEditing), {false, true}, true},
        {QString::fromUtf16(node_editor::kLeaveAndKeep), {true, true}, true},
        {QString::fromUtf16(node_editor::kLeaveAndDiscard), {true, false}, false},
    };
    for (const auto& c : cases) {
        auto asked = check();
        ASSERT_TRUE(clickDialogButton(c.choice)) << c.choice.toStdString();
        EXPECT_EQ(awaitTask(std::move(asked)), c.expected) << c.choice.toStdString();
        // The list is read after the check has ended, because discarding is part of what the check
        // does.
        EXPECT_EQ(!container->read(content::media::pendingMediaProvider).isEmpty(), c.uploadsLeft);
        (void)QTest::qWaitFor([&] { return host->findChildren<platform::ui::Dialog*>().isEmpty(); }, 3000);
        // The pause keeps a dialog that is still going from being taken for the next case's.
        QTest::qWait(50);
    }
}

}  // namespace

namespace {

using namespace node_page_testing;
using testing_support::awaitTask;

// A problem's editor state over the page's content: its controllers hold
// the stored documents, a change in them makes the node dirty, and closing
// the page disposes them.
// The owners of the stem's media come from the editor's document as it is
// now: a picture pasted from another content names that content, a
// reference without a UUID names none, and the map kept after the first
// lookup follows the next change.
TEST_F(NodeEditPageTest, TheStemsMediaOwnersFollowItsEditorsDocument) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    openNode(node);
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    // The key is built from the page's arguments, so the state read here is the one the page's
    // stem editor works on.
    const node_editor::ProblemEditorKey key{editPage->inputs().args, node_editor::problemKeyOf(node->problems().front())};
    const auto editorState = awaitTask(container->read(node_editor::problemEditorProvider(key).future()));
    auto notifier = container->read(node_editor::problemEditorProvider(key).notifier());
    const QString other = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430aa");
    // This lookup comes before the change on purpose: it fills the kept map, so the same question
    // after the change shows whether an outdated map is still used.
    EXPECT_EQ(notifier->resolveMediaOwner(QStringLiteral("pasted")), std::nullopt);
    // The first reference spells its id in capitals, yet the owner comes back in lower case, so
    // ids are brought to one form. The second has "section" where an id would stand, so its
    // picture has no owner.
    editorState.contentController->replace(
        0, 0,
        platform::richtext::Delta()
            .insertEmbed(platform::json::Json{{"image", ("cos://" + other.toUpper() + "/pasted").toStdString()}})
            .insertEmbed(platform::json::Json{{"image", std::string("cos://section/loose")}}));
    EXPECT_EQ(notifier->resolveMediaOwner(QStringLiteral("pasted")), other);
    EXPECT_EQ(notifier->resolveMediaOwner(QStringLiteral("loose")), std::nullopt);
    // The map built directly from the editor state has to agree with the notifier's answer.
    EXPECT_EQ(node_editor::ProblemEditorNotifier::mediaOwnerIds(editorState).at(QStringLiteral("pasted")), other);
}

TEST_F(NodeEditPageTest, AProblemsEditorStateFeedsTheDirtyCheckAndGoesWithThePage) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    openNode(node);
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    const auto& problem = node->problems().front();
    const node_editor::ProblemEditorKey key{editPage->inputs().args, node_editor::problemKeyOf(problem)};
    const auto editorState = awaitTask(container->read(node_editor::problemEditorProvider(key).future()));
    // Both sides are normalized, so differences in how the same document is written down don't
    // count.
    EXPECT_EQ(node_editor::normalizedDeltaJson(editorState.answerController->document()),
              node_editor::normalizedDeltaJson(
                  content::format::documentFromStoredDelta(problem->content()->answer())));
    // Loading a stored document into its editor must not make the node dirty by itself.
    EXPECT_FALSE(container->read(node_editor::nodeEditorSessionDirtyProvider(node->id())).dirty);
    editorState.contentController->replace(0, 0, platform::richtext::Delta().insert(QStringLiteral("题干")));
    // The check is given a fingerprint taken at this moment, so the result does not hang on when
    // the provider publishes its next state.
    EXPECT_TRUE(container->read(node_editor::nodeEditorSessionDirtyProvider(node->id()).notifier())
                    ->isDirtyAgainst(editPage->currentFingerprint()));
    (void)platform::ui::closeModalOf(editPage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    runFrames();
    // Both controllers are checked, the changed one and the untouched one, since closing has to
    // dispose of each.
    EXPECT_TRUE(editorState.contentController->isDisposed());
    EXPECT_TRUE(editorState.answerController->isDisposed());
}

}  // namespace

namespace {

// What a commit writes of a page over a node of two problems, the first
// open in its editor and the second not: the first from its editor, the
// second from its stored entry (made canonical), both marked for update,
// and the workspace's save writes exactly that node.
TEST_F(NodeEditPageTest, TheEditedNodeTakesLoadedEditorsAndStoredEntriesAsTheSessionCommitsIt) {
    (void)openLoaded();
    NodePtr node;
    // The first problem node with at least two problems is taken, because the test needs one
    // problem loaded in its editor and one that is not.
    for (const auto& candidate : state().snapshot().nodes())
        if (candidate->kind() == models::ServerNodeKind::problem && candidate->problems().size() >= 2) {
            node = candidate;
            break;
        }
    ASSERT_TRUE(node) << "the seed holds a node of two problems";
    openNode(node);
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    runFrames();
    const node_editor::ProblemEditorKey key{editPage->inputs().args, node_editor::problemKeyOf(node->problems()[0])};
    const auto editorState = awaitTask(container->read(node_editor::problemEditorProvider(key).future()));
    editorState.contentController->replace(0, 0, platform::richtext::Delta().insert(QStringLiteral("改题干")));
    typeInTitle(QStringLiteral("改"));
    runFrames();

    // The build is taken before anything is saved, and the session's draft and the saved node are
    // both compared with it further down.
    const auto built = editPage->buildEditedNode();
    ASSERT_EQ(built->problems().size(), node->problems().size());
    for (const auto& problem : built->problems()) EXPECT_TRUE(problem->needUpdate());
    EXPECT_TRUE(built->problems()[0]->content()->content().contains(QStringLiteral("改题干")));
    // The edit changes the content but not its id; the problem goes on pointing to the same stored
    // content.
    EXPECT_EQ(built->problems()[0]->contentId(), node->problems()[0]->contentId());
    const auto entry = editPage->contentAccess().problemEntries()[1];
    ASSERT_TRUE(entry->content());
    // For the unopened problem the stem and the answer go through different functions, so each is
    // compared with its own expected form and not with the raw stored text.
    EXPECT_EQ(built->problems()[1]->content()->content(),
              content::format::normalizeDeltaJsonText(entry->content()->content()));
    EXPECT_EQ(built->problems()[1]->content()->answer(), content::format::canonicalDeltaJson(entry->content()->answer()));
    // The title is stored as a JSON document, so it is turned into plain text before its start is
    // compared.
    EXPECT_TRUE(content::format::deltaJsonToPlainText(built->title()).startsWith(QStringLiteral("改")));

    // The session's draft is this build, and the save commits it.
    const auto sessions = container->read(editor::nodeEditSessionStackProvider);
    ASSERT_FALSE(sessions.empty());
    // Comparing the printed forms covers the whole node, so a field that differs between the draft
    // and the build shows up as well.
    EXPECT_EQ(sessions.back()->draftNode()->toString(), built->toString());
    auto service = container->read(editor::mindmapSaveServiceProvider.notifier());
    const auto drafts = awaitTask(service->collectPendingDrafts({}));
    EXPECT_EQ(drafts.committedNodeIds, std::vector<editor::Uuid>{node->id()});
    const auto saved = state().findNode(node->id());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->problems()[0]->content()->content(), built->problems()[0]->content()->content());
    // Committing the draft to the workspace leaves the update mark set.
    EXPECT_TRUE(saved->problems()[0]->needUpdate());
    EXPECT_EQ(saved->title(), built->title());
}

}  // namespace
