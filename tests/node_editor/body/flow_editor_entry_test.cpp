/*
 * Drives the button that opens the solution flow editor from a node's body, with a scripted
 * coroutine in place of the real page. A press hands the script the draft callbacks and the panel
 * state; the script calls them as a page would, and the tests then read the outcome from the edit
 * page's seed, the notifier's set of edited nodes and the confirm state. The opener is registered
 * globally, so it has to be in place before the press and is cleared in TearDown. Because the
 * script is a coroutine, the tests wait on flags it sets and on isOpening() before they check the
 * final state.
 */
#include "body_fixture.h"

#include "node_editor/actions/solution_flow_launch.h"
#include "node_editor/body/flow_editor_entry.h"
#include "node_editor/body/problem_content_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "spectrum_editor/session/flows/default_solution_flow.h"
#include "spectrum_editor/session/save/flow_check_dialogs.h"

#include <QTest>

#include <qcoro/qcorotimer.h>

namespace {

using namespace node_body_testing;
using node_editor::NodeEditorConfirmPressSemantics;
using node_editor::actions::FlowEditorLaunch;
using node_editor::actions::SolutionFlowDraftCallbacks;
using node_editor::actions::SolutionFlowEditorResult;
using node_editor::actions::SolutionFlowPanelState;
using node_editor::body::FlowEditorEntryButton;
using node_editor::body::ProblemNodeEditor;
using protocol::models::SolutionFlowScopeKind;

// The author answers the warnings of the save check with "继续保存".
class ContinueOnWarnings final : public editor::FlowCheckDialogs {
public:
    QCoro::Task<std::optional<bool>> confirmWarnings(app::dialogs::PageContext&, QStringList warnings) override {
        // Counts warnings, not calls: one question with three warnings adds 3.
        asked += int(warnings.size());
        co_return true;
    }
    // Returns at once, so a flow with violations does not hold up a test on a dialog.
    QCoro::Task<> showViolations(app::dialogs::PageContext&, std::vector<editor::FlowFixRecord>) override { co_return; }
    int asked = 0;
};

// A page opener standing in for the flow editor page: it gets what the
// page would, then acts as the test scripts it.
struct ScriptedPage {
    // Empty until the opener runs. Scripts dereference the callbacks and the state unchecked,
    // because the opener fills both before it starts the script.
    std::optional<SolutionFlowDraftCallbacks> callbacks;
    std::optional<SolutionFlowPanelState> state;
    QString scopeRefId;
    // The scripts are lambdas with captures, and a coroutine lambda reads its captures from the
    // closure object, not from its own frame. The closure therefore has to stay in this member,
    // and must not be replaced, while a script is suspended.
    std::function<QCoro::Task<std::optional<SolutionFlowEditorResult>>(ScriptedPage&)> script;
};

// The flow the page was opened on with a derivation in its first segment.
editor::FlowPtr edited(const SolutionFlowPanelState& state, const QString& ref, const QString& text) {
    // A problem without a stored flow is edited from the default flow for its id.
    auto flow = state.flow ? state.flow : editor::defaultSolutionFlow(SolutionFlowScopeKind::problem, ref);
    auto segments = flow->segments();
    // The text goes into the JSON unescaped, so it has to be free of quotes and backslashes. The
    // line break stays a two-character JSON escape: "typed" gives [{"insert":"typed\n"}].
    segments.back() = segments.back()->copyWith({.derivationDelta = QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(text)});
    return flow->copyWith({.segments = segments});
}

// Returns the first problem flow filed under ref, or null if there is none. Only the stored id is
// trimmed, so " a " matches "a", while a ref with spaces around it would match nothing.
editor::FlowPtr flowOfScope(const std::vector<editor::FlowPtr>& flows, const QString& ref) {
    for (const auto& flow : flows)
        if (flow->scopeKind() == SolutionFlowScopeKind::problem && flow->scopeRefId().trimmed() == ref) return flow;
    return nullptr;
}

// The script has to be assigned before openAndPress() is called, since the press leads to its run.
// openAndPress() also sets page and ref, which draftFlow() needs; a test that goes another way
// sets them itself.
class FlowEditorEntryTest : public NodeBodyTest {
protected:
    // The real model checks and normalises the flows the draft receives.
    void SetUp() override {
        NodeBodyTest::SetUp();
        // The logic handed back here is registered again in TearDown, so that the real model does
        // not leak into later tests of the same process.
        previousLogic = solution_flow::model::registerSolutionFlowModel();
        editor::registerFlowCheckDialogs(checks);
    }
    void TearDown() override {
        // The opener's lambda holds a pointer to this fixture, so it is replaced by an empty one
        // before the fixture goes away.
        node_editor::actions::registerSolutionFlowEditorOpener({});
        NodeBodyTest::TearDown();
        editor::registerSolutionFlowLogic(previousLogic);
        editor::registerFlowCheckDialogs(nullptr);
    }
    std::shared_ptr<ContinueOnWarnings> checks = std::make_shared<ContinueOnWarnings>();
    std::shared_ptr<const editor::SolutionFlowLogic> previousLogic;
    // Opens the first problem node, registers the scripted page and presses 途衡.
    FlowEditorEntryButton* openAndPress() {
        (void)openLoaded();
        node = firstProblemNode();
        body = openBody<ProblemNodeEditor>(node);
        // A null return ends in the tests' ASSERT_TRUE(entry) as a failure, not in a crash on the
        // next line.
        if (!body) return nullptr;
        page = host->findChild<node_editor::NodeEditPage*>();
        // A problem's flow is filed under the id of its content, not under the node's id as for a
        // section.
        ref = node->problems().front()->content()->id()->toString();
        node_editor::actions::registerSolutionFlowEditorOpener(
            [this](SolutionFlowDraftCallbacks callbacks, SolutionFlowPanelState state, SolutionFlowScopeKind,
                   QString scopeRefId, FlowEditorLaunch) -> QCoro::Task<std::optional<SolutionFlowEditorResult>> {
                // The script reads these through its argument, so they are filled before it
                // starts. The counter lets a test tell an ignored press from a second page.
                scripted.callbacks = callbacks;
                scripted.state = state;
                scripted.scopeRefId = scopeRefId;
                ++opened;
                co_return co_await scripted.script(scripted);
            });
        auto* entry = body->editorAt(0)->findChild<FlowEditorEntryButton*>();
        if (entry) entry->press();
        return entry;
    }
    // Reads the seed anew on each call, so it can be polled while the debounce runs. Null speaks
    // only for the draft: the stored state may still have a flow for ref.
    [[nodiscard]] editor::FlowPtr draftFlow() const { return flowOfScope(page->seed()->solutionFlows, ref); }

    NodePtr node;
    ProblemNodeEditor* body = nullptr;
    node_editor::NodeEditPage* page = nullptr;
    QString ref;
    ScriptedPage scripted;
    int opened = 0;
};

TEST_F(FlowEditorEntryTest, ChangesReachTheDraftDebouncedAndACommitMarksTheNodeChangedAndIsSaved) {
    bool typed = false;
    bool left = false;
    scripted.script = [&](ScriptedPage& self) -> QCoro::Task<std::optional<SolutionFlowEditorResult>> {
        // The call only starts the debounce, so typed is set while the draft is still empty. The
        // test needs that gap to check that nothing has been written yet.
        self.callbacks->onFlowChanged(edited(*self.state, self.scopeRefId, QStringLiteral("typed")));
        typed = true;
        // Left to its timer, the change reaches the draft 400 ms later.
        co_await QCoro::sleepFor(std::chrono::milliseconds(600));
        // Built from the state at entry again, not from the typed flow, so "committed" takes the
        // place of "typed".
        co_await self.callbacks->onCommit(edited(*self.state, self.scopeRefId, QStringLiteral("committed")));
        left = true;
        co_return SolutionFlowEditorResult{.changed = true};
    };
    auto* entry = openAndPress();
    ASSERT_TRUE(entry);
    // The page opens once the media index's addresses have been signed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, 3000));
    EXPECT_EQ(scripted.scopeRefId, ref);
    ASSERT_TRUE(typed);
    EXPECT_FALSE(draftFlow());  // not before the debounce
    entry->press();             // a second press while open does nothing
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return draftFlow() != nullptr; }, 3000));
    EXPECT_TRUE(draftFlow()->segments().back()->derivationDelta()->contains(QStringLiteral("typed")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return left; }, 3000));
    // The script sets left before the entry has dealt with its result; once isOpening() is false
    // the draft has its final content.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entry->isOpening(); }, 3000));
    EXPECT_TRUE(draftFlow()->segments().back()->derivationDelta()->contains(QStringLiteral("committed")));
    EXPECT_TRUE(notifier()->nodesEditedSinceSave.contains(node->id()));
    runFrames();
    EXPECT_EQ(page->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);

    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    // The flow keeps the warning flow's warnings: the author saves anyway.
    ASSERT_TRUE(clickDialogButton(QStringLiteral("继续保存")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    // From here on the stored snapshot is read instead of the page's draft, which shows that
    // confirm carried the flow over.
    const auto saved = flowOfScope(state().snapshot().solutionFlows().vector(), ref);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->segments().back()->derivationDelta()->contains(QStringLiteral("committed")));
}

// The page hands back the flow it opened on whenever it is left by its back,
// touched or not; a stored flow nobody changed is no edit of the node.
TEST_F(FlowEditorEntryTest, LeavingAStoredFlowUntouchedLeavesTheNodeAsItWas) {
    bool hadFlow = false;
    bool left = false;
    scripted.script = [&](ScriptedPage& self) -> QCoro::Task<std::optional<SolutionFlowEditorResult>> {
        // Asserted after the run, so that a problem without a stored flow fails the test instead
        // of passing it with no commit made.
        hadFlow = self.state->flow != nullptr;
        if (hadFlow) co_await self.callbacks->onCommit(self.state->flow);
        left = true;
        // Reports a change although the flow is the one that was handed in. The checks below hold
        // only if this flag alone is not taken for an edit.
        co_return SolutionFlowEditorResult{.changed = true};
    };
    auto* entry = openAndPress();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return left && !entry->isOpening(); }, 3000));
    ASSERT_TRUE(hadFlow);
    runFrames();
    EXPECT_FALSE(draftFlow());
    EXPECT_FALSE(notifier()->nodesEditedSinceSave.contains(node->id()));
    EXPECT_NE(page->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);
}

TEST_F(FlowEditorEntryTest, ADiscardPutsTheDraftBackAsItWasAtEntry) {
    bool written = false;
    bool left = false;
    scripted.script = [&](ScriptedPage& self) -> QCoro::Task<std::optional<SolutionFlowEditorResult>> {
        self.callbacks->onFlowChanged(edited(*self.state, self.scopeRefId, QStringLiteral("typed")));
        // 600 ms outlasts the 400 ms debounce, so the typed flow is in the draft and the discard
        // has something to take back.
        co_await QCoro::sleepFor(std::chrono::milliseconds(600));
        written = draftFlow() != nullptr;
        self.callbacks->onExit();
        co_await self.callbacks->onDiscard();
        left = true;
        co_return SolutionFlowEditorResult{.changed = true, .discarded = true};
    };
    auto* entry = openAndPress();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return left && !entry->isOpening(); }, 3000));
    // Without this check, a change that never reached the draft would pass for a successful
    // discard.
    EXPECT_TRUE(written);
    // The node draft held no flow of the problem at entry: the scope is gone again.
    EXPECT_FALSE(draftFlow());
}

TEST_F(FlowEditorEntryTest, APageClosedWithoutResultChangesNothing) {
    bool left = false;
    scripted.script = [&](ScriptedPage&) -> QCoro::Task<std::optional<SolutionFlowEditorResult>> {
        left = true;
        // No result at all, unlike a result with changed or discarded set, and no callback has
        // been called before it.
        co_return std::nullopt;
    };
    auto* entry = openAndPress();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return left && !entry->isOpening(); }, 3000));
    EXPECT_FALSE(draftFlow());
    EXPECT_FALSE(notifier()->nodesEditedSinceSave.contains(node->id()));
}

TEST_F(FlowEditorEntryTest, WithoutARegisteredPageTheEntryEndsAsAPageClosedWithoutResult) {
    (void)openLoaded();
    // page and ref stay unset in this test, so draftFlow() cannot be used here.
    node = firstProblemNode();
    body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    auto* entry = body->editorAt(0)->findChild<FlowEditorEntryButton*>();
    ASSERT_TRUE(entry);
    entry->press();
    // A press is ignored while the entry is opening, so it has to leave that state even when there
    // was no page to open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entry->isOpening(); }, 3000));
    EXPECT_FALSE(notifier()->nodesEditedSinceSave.contains(node->id()));
}

}  // namespace

namespace {

TEST_F(FlowEditorEntryTest, ASectionsFlowIsFiledUnderTheNodesOwnIdAndCommitted) {
    (void)openLoaded();
    node = nodeOfKind(models::ServerNodeKind::section);
    ASSERT_TRUE(node);
    auto* section = openBody<node_editor::body::SectionNodeEditor>(node);
    ASSERT_TRUE(section);
    page = host->findChild<node_editor::NodeEditPage*>();
    ref = node->id().toString();
    // Starts with the wrong kind, so the check below also fails if the opener is never reached.
    SolutionFlowScopeKind openedKind = SolutionFlowScopeKind::problem;
    bool left = false;
    // The fixture's own opener drops the scope kind; this one records it.
    node_editor::actions::registerSolutionFlowEditorOpener(
        [&](SolutionFlowDraftCallbacks callbacks, SolutionFlowPanelState, SolutionFlowScopeKind kind, QString scopeRefId,
            FlowEditorLaunch) -> QCoro::Task<std::optional<SolutionFlowEditorResult>> {
            openedKind = kind;
            auto flow = editor::defaultSolutionFlow(SolutionFlowScopeKind::section, scopeRefId);
            // A plain default flow is expected to mark the node as edited, in contrast to handing
            // back the stored flow the page was opened on.
            co_await callbacks.onCommit(flow);
            left = true;
            co_return SolutionFlowEditorResult{.changed = true};
        });
    auto* entry = section->findChild<FlowEditorEntryButton*>();
    ASSERT_TRUE(entry);
    entry->press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return left && !entry->isOpening(); }, 3000));
    EXPECT_EQ(openedKind, SolutionFlowScopeKind::section);
    // draftFlow() looks at problem scopes only, so the list is read directly. It must not be empty
    // when back() is called.
    const auto& flows = page->seed()->solutionFlows;
    ASSERT_FALSE(flows.empty());
    EXPECT_EQ(flows.back()->scopeKind(), SolutionFlowScopeKind::section);
    EXPECT_EQ(flows.back()->scopeRefId(), ref);
    EXPECT_TRUE(notifier()->nodesEditedSinceSave.contains(node->id()));
}

}  // namespace
