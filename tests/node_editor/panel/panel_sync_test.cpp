#include "panel_fixture.h"

#include "content/tables/install_content_tables.h"
#include "content/toolbar/pending_issue_row.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/install_node_body_editors.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_node_editor.h"
#include "app/startup/quit_guards.h"
#include "node_editor/actions/solution_flow_draft_bridge.h"
#include "node_editor/panel/node_save_sync_bar.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/save/flow_check_dialogs.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/node_edit_session_pin_access.h"
#include "platform/json/json.h"
#include "support/server/await_task.h"
#include "support/server/todo_seed.h"
#include "support/server/object_store_model.h"
#include "support/server/pending_media_calls.h"
#include "support/server/stored_media_seed.h"
#include "spectrum_editor/session/services/pending_media_adapter.h"
#include "spectrum_editor/session/services/session_interfaces.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace node_panel_testing;

// The author goes on past the flow warnings a save lists.
class ContinuePastWarnings final : public editor::FlowCheckDialogs {
public:
    QCoro::Task<std::optional<bool>> confirmWarnings(app::dialogs::PageContext&, QStringList) override { co_return true; }
    QCoro::Task<> showViolations(app::dialogs::PageContext&, std::vector<editor::FlowFixRecord>) override { co_return; }
};

// The panel with the real body editors and, above it, the bar, as the
// wide workspace shows them.
class PanelSyncTest : public NodeEditorPanelTest {
protected:
    void SetUp() override {
        NodeEditorPanelTest::SetUp();
        // A problem whose flow holds a to-do: its node counts it.
        model->addSpectrum(kAuthor, testing_support::withTodoSeed(physics.editSpectrum)->toJson());
        pin.emplace(*container, editor::NodeEditSessionStackPinAnchor::authorWorkspace);
        // The real model checks and normalises the flows.
        previousLogic = solution_flow::model::registerSolutionFlowModel();
        editor::registerFlowCheckDialogs(std::make_shared<ContinuePastWarnings>());
        content::tables::installContentTables();
        node_editor::body::installNodeBodyEditors();
    }
    void TearDown() override {
        NodeEditorPanelTest::TearDown();
        node_editor::registerNodeBodyEditorFactory({});
        editor::registerSolutionFlowLogic(previousLogic);
        editor::registerFlowCheckDialogs(nullptr);
    }
    void showBarAndPanel() {
        showPanel();
        bar = new node_editor::NodeSaveSyncBar(*container, false);
        static_cast<QVBoxLayout*>(page->layout())->insertWidget(0, bar);
        runFrames();
    }
    // The loaded workspace with the node of the flow's to-do selected: its page.
    node_editor::NodeEditPage* openNodeWithFlowTodo() {
        (void)openLoaded();
        showBarAndPanel();
        node = problemNodeWithFlowTodo();
        if (!node) return nullptr;
        select(node);
        return awaitPage(node);
    }
    // The problem node whose flow holds a to-do.
    [[nodiscard]] NodePtr problemNodeWithFlowTodo() const {
        const auto current = state();
        const auto todo = testing_support::todoSeedIds().flowTodo;
        for (const auto& flow : current.snapshot().solutionFlows()) {
            if (flow->segments().empty() || !flow->segments().front()->derivationDelta().value_or(QString()).contains(todo))
                continue;
            for (const auto& node : current.snapshot().nodes())
                for (const auto& problem : node->problems())
                    if (problem->contentId() && problem->contentId()->toString() == flow->scopeRefId()) return node;
        }
        return nullptr;
    }
    [[nodiscard]] QStringList issueTexts(const NodePtr& node) const {
        QStringList texts;
        if (auto* list = panel->issueListOf(node->id()))
            for (auto* row : list->findChildren<content::toolbar::PendingIssueRow*>(QStringLiteral("node-issue-row")))
                texts << row->label();
        return texts;
    }
    [[nodiscard]] platform::ui::Button* barButton(const char* name) const {
        return bar->findChild<platform::ui::Button*>(QString::fromLatin1(name));
    }
    [[nodiscard]] QString barStatus() const {
        auto* label = bar->findChild<platform::ui::Label*>(QStringLiteral("mindmap-save-status"));
        return label ? label->text() : QString();
    }
    static void typeInStem(node_editor::NodeEditPage* editPage, const QString& text) {
        auto* body = editPage->findChild<node_editor::body::ProblemNodeEditor*>();
        ASSERT_TRUE(body && body->editorAt(0));
        body->editorAt(0)->stemField()->controller()->replace(0, 0, platform::richtext::Delta().insert(text));
    }
    // What leaving the flow editor writes: the problem's flow, its first
    // step's narrative changed, into the editor's draft.
    void leaveFlowEditorWithAnEdit(node_editor::NodeEditPage* editPage, const NodePtr& node, const QString& text) {
        const auto scope = node->problems().front()->contentId()->toString();
        const auto flow = editor::findFlowForScope(state().snapshot().solutionFlows().vector(),
                                                   protocol::models::SolutionFlowScopeKind::problem, scope);
        ASSERT_TRUE(flow && !flow->segments().empty());
        auto segments = flow->segments();
        segments.front() = segments.front()->copyWith(
            {.narrativeDelta = QStringLiteral(R"([{"insert":"%1\n"}])").arg(text)});
        node_editor::actions::writeFlowIntoDraft({}, {}, std::nullopt, flow->copyWith({.segments = std::move(segments)}),
                                                 *editPage->seed(), protocol::models::SolutionFlowScopeKind::problem,
                                                 scope);
        editor::refreshTopSessionIfAny(*container);
        notifier()->markNodeContentTouched(node->id());
        runFrames();
    }
    [[nodiscard]] static QString stemOf(node_editor::NodeEditPage* editPage) {
        const auto edited = editPage->buildEditedNode();
        return edited->problems().front()->content()->content();
    }

    std::optional<workspace::NodeEditSessionStackPinScope> pin;
    std::shared_ptr<const editor::SolutionFlowLogic> previousLogic;
    node_editor::NodeSaveSyncBar* bar = nullptr;
    NodePtr node;
};

// The sync stores an edited stem under a new content id and moves its flow
// there. The editor left open follows: nothing stays pending, its issues
// name no missing flow, the bar has nothing left to do, and what is typed
// next reaches the problem under its new id.
TEST_F(PanelSyncTest, AnEditorOpenAcrossASyncFollowsTheNewContentIds) {
    auto* editPage = openNodeWithFlowTodo();
    ASSERT_TRUE(editPage);
    const auto oldContentId = *node->problems().front()->contentId();
    EXPECT_FALSE(issueTexts(node).contains(QStringLiteral("未添加途衡")));
    // Typed, and 同步 pressed at once.
    typeInStem(editPage, QStringLiteral("同步前补充"));

    const auto before = version();
    runCommand(QStringLiteral("mindmap.sync"));
    ASSERT_NE(version(), before);
    const auto synced = state().findNode(node->id())->problems().front();
    ASSERT_TRUE(synced->contentId());
    ASSERT_NE(*synced->contentId(), oldContentId) << "the edited content is stored as a new version";
    (void)QTest::qWaitFor([&] { runFrames(); return barStatus() == QStringLiteral("已同步"); }, 5000);

    EXPECT_TRUE(container->read(workspace::pendingDraftNodeIdsProvider()).empty());
    EXPECT_EQ(barStatus(), QStringLiteral("已同步"));
    EXPECT_FALSE(barButton("mindmap-save-button")->isEnabled());
    EXPECT_FALSE(barButton("mindmap-sync-button")->isEnabled());
    auto* open = awaitPage(node);
    ASSERT_TRUE(open);
    EXPECT_FALSE(issueTexts(node).contains(QStringLiteral("未添加途衡"))) << issueTexts(node).join(u'|').toStdString();
    EXPECT_EQ(open->buildEditedNode()->problems().front()->contentId(), synced->contentId());
    EXPECT_TRUE(stemOf(open).contains(QStringLiteral("同步前补充")));

    // Typing on: a draft of the problem under its new id, which syncs.
    typeInStem(open, QStringLiteral("同步后补充"));
    runFrames();
    EXPECT_TRUE(barButton("mindmap-sync-button")->isEnabled());
    const auto second = version();
    runCommand(QStringLiteral("mindmap.sync"));
    EXPECT_NE(version(), second);
    const auto after = state().findNode(node->id())->problems().front();
    ASSERT_TRUE(after->content());
    EXPECT_TRUE(after->content()->content().contains(QStringLiteral("同步后补充")));
    EXPECT_TRUE(editor::findFlowForScope(state().snapshot().solutionFlows().vector(),
                                         protocol::models::SolutionFlowScopeKind::problem,
                                         after->contentId()->toString()))
        << "the flow follows the problem again";
}

// A flow edited in the flow editor and left there waits in the node's
// draft of an otherwise synchronised map: 同步 takes it in and sends it.
TEST_F(PanelSyncTest, SyncSendsAFlowEditWaitingInTheEditorsDraft) {
    auto* editPage = openNodeWithFlowTodo();
    ASSERT_TRUE(editPage);
    EXPECT_EQ(barStatus(), QStringLiteral("已同步"));
    leaveFlowEditorWithAnEdit(editPage, node, QStringLiteral("离开途衡前的修改"));
    EXPECT_EQ(barStatus(), QStringLiteral("有待确认草稿"));
    ASSERT_TRUE(barButton("mindmap-sync-button")->isEnabled());

    const auto before = version();
    runCommand(QStringLiteral("mindmap.sync"));
    ASSERT_NE(version(), before) << lastToast().first.toStdString() << " / " << lastToast().second.toStdString();
    const auto problem = state().findNode(node->id())->problems().front();
    const auto synced = editor::findFlowForScope(state().snapshot().solutionFlows().vector(),
                                                 protocol::models::SolutionFlowScopeKind::problem,
                                                 problem->contentId()->toString());
    ASSERT_TRUE(synced);
    EXPECT_TRUE(synced->segments().front()->narrativeDelta().value_or(QString()).contains(QStringLiteral("离开途衡前的修改")));
    EXPECT_TRUE(container->read(workspace::pendingDraftNodeIdsProvider()).empty());
}

// A stem whose picture is kept in the object store, edited, saved and then
// synced: the stored version names the picture under its new content id.
// The editor left open holds the same stem, so the node ends clean: nothing
// pending, the bar has nothing left to do, and a second 同步 sends nothing.
TEST_F(PanelSyncTest, ASavedStemWithAStoredPictureIsCleanAfterTheSync) {
    testing_support::ObjectStoreModel objects;
    ASSERT_TRUE(objects.listen());
    editor::installPendingMediaAdapter();
    testing_support::PendingMediaCalls media(accounts, *model, objects);
    media.install(server);
    testing_support::seedStoredMedia(*model, objects, kSpectrumId, {});
    (void)openLoaded();
    showBarAndPanel();
    node = nodeTitled(QStringLiteral("牛顿运动定律 例2"));
    ASSERT_TRUE(node);
    const auto stored = node->problems().front()->content();
    ASSERT_TRUE(stored && !stored->cosIndexes().empty()) << "the stem holds a stored picture";
    select(node);
    auto* editPage = awaitPage(node);
    ASSERT_TRUE(editPage);
    typeInStem(editPage, QStringLiteral("xyz"));
    runFrames();
    runCommand(QStringLiteral("mindmap.save"));
    EXPECT_EQ(lastToast().first, QStringLiteral("已保存到本地"));

    const auto before = version();
    runCommand(QStringLiteral("mindmap.sync"));
    ASSERT_NE(version(), before);
    const auto synced = state().findNode(node->id())->problems().front();
    ASSERT_NE(synced->contentId(), stored->id()) << "the edited stem is stored as a new version";
    (void)QTest::qWaitFor([&] { runFrames(); return barStatus() == QStringLiteral("已同步"); }, 3000);
    EXPECT_EQ(barStatus(), QStringLiteral("已同步"));
    EXPECT_TRUE(container->read(workspace::pendingDraftNodeIdsProvider()).empty());
    EXPECT_FALSE(barButton("mindmap-save-button")->isEnabled());
    EXPECT_FALSE(barButton("mindmap-sync-button")->isEnabled());

    const auto after = version();
    runCommand(QStringLiteral("mindmap.sync"));
    EXPECT_EQ(version(), after) << "nothing was sent again";
}

// Closing the window while an editor holds a typed stem and a flow edit
// not yet saved: the quit writes both into the local cache, so the next
// start has them.
TEST_F(PanelSyncTest, QuittingKeepsWhatTheOpenEditorHolds) {
    auto* editPage = openNodeWithFlowTodo();
    ASSERT_TRUE(editPage);
    typeInStem(editPage, QStringLiteral("关闭前输入"));
    leaveFlowEditorWithAnEdit(editPage, node, QStringLiteral("关闭前的途衡"));

    testing_support::awaitTask(app::startup::runQuitGuards());
    const auto cached = platform::json::parse(cacheBytes())["editSpectrum"]["spectrum"];
    const auto text = [](const platform::json::Json& json) { return QString::fromStdString(json.dump()); };
    QString stem;
    for (const auto& stored : cached["nodes"])
        if (stored.value("id", std::string()) == node->id().toString().toStdString()) stem = text(stored["problems"]);
    ASSERT_FALSE(stem.isEmpty());
    EXPECT_TRUE(stem.contains(QStringLiteral("关闭前输入")));
    EXPECT_TRUE(text(cached["solutionFlows"]).contains(QStringLiteral("关闭前的途衡")));
}

}  // namespace

namespace {

using namespace node_panel_testing;

// The node shown in the panel, opened as a full page as well: the stem
// confirmed there is what the map holds and what 同步 stores, and the
// panel's editor, alive all along with the older stem, shows the confirmed
// one and never writes its own over it.
TEST_F(PanelSyncTest, AStemConfirmedOnTheFullPageWinsOverThePanelsOlderEditor) {
    (void)openLoaded();
    showBarAndPanel();
    node = nodeTitled(QStringLiteral("牛顿运动定律 例6"));
    ASSERT_TRUE(node);
    select(node);
    ASSERT_TRUE(awaitPage(node));

    openNode(node);
    QPointer<node_editor::NodeEditPage> full = awaitContent();
    ASSERT_TRUE(full);
    typeInStem(full, QStringLiteral("QQ"));
    runFrames();
    ASSERT_TRUE(stemOf(full).contains(QStringLiteral("QQ")));
    ASSERT_TRUE(full->confirmButton()->isEnabled());
    QTest::mouseClick(full->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { runFrames(); return !pageOpen(); }, 5000));
    runFrames();
    const auto confirmed = state().findNode(node->id())->problems().front()->content();
    ASSERT_TRUE(confirmed);
    ASSERT_TRUE(confirmed->content().contains(QStringLiteral("QQ"))) << confirmed->content().toStdString();

    auto* shown = awaitPage(node);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(stemOf(shown).contains(QStringLiteral("QQ"))) << "the panel shows the confirmed stem";

    const auto before = version();
    runCommand(QStringLiteral("mindmap.sync"));
    ASSERT_NE(version(), before);
    const auto synced = state().findNode(node->id())->problems().front();
    ASSERT_TRUE(synced->contentId() && synced->content());
    EXPECT_TRUE(synced->content()->content().contains(QStringLiteral("QQ")));
    const auto stored = model->store().content(synced->contentId()->toString());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(QString::fromStdString(stored->value("content", std::string())).contains(QStringLiteral("QQ")));
}

}  // namespace
