#include "body_fixture.h"

#include "node_editor/actions/solution_flow_launch.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_flow_panel_host.h"
#include "node_editor/body/solution_flow_panel_factory.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/problem/problem_editor_state.h"
#include "solution_flow/clues/install_solution_flow_panel.h"
#include "platform/ui/button.h"
#include "solution_flow/clues/solution_flow_panel.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <qcoro/qcorotimer.h>

namespace {

using namespace node_body_testing;
using node_editor::actions::FlowEditorLaunch;
using node_editor::actions::SolutionFlowDraftCallbacks;
using node_editor::actions::SolutionFlowEditorResult;
using node_editor::actions::SolutionFlowPanelState;
using node_editor::body::ProblemFlowPanelHost;
using node_editor::body::ProblemNodeEditor;
using node_editor::body::SolutionFlowPanelRequest;
using node_editor::body::SolutionFlowPanelView;
using protocol::models::SolutionFlowScopeKind;

// Stands in for the flow views' panel: keeps its request and counts refreshes.
class RecordingPanel : public SolutionFlowPanelView {
public:
    // The parameter hides the member of the same name, so the initializer moves the parameter into
    // the member.
    RecordingPanel(SolutionFlowPanelRequest request, QWidget* parent)
        : SolutionFlowPanelView(parent), request(std::move(request)) {}
    // Asks the resolver anew at each call, so resolved follows the flow as the spectrum holds it
    // now. The tests don't call this themselves: a filled resolved shows that the code under test
    // did.
    void refresh() override {
        ++refreshes;
        resolved = request.resolveFlow ? request.resolveFlow() : nullptr;
    }
    SolutionFlowPanelRequest request;
    // Null until the first refresh, and again when the request has no resolver or the resolver
    // finds no flow.
    editor::FlowPtr resolved;
    int refreshes = 0;
};

class ProblemFlowPanelHostTest : public NodeBodyTest {
protected:
    // Both registrations outlive a test, so empty functions clear them here. The openers capture
    // locals of a test body by reference; one left in place would write to dead variables in a
    // later test.
    void TearDown() override {
        node_editor::body::registerSolutionFlowPanelFactory({});
        node_editor::actions::registerSolutionFlowEditorOpener({});
        NodeBodyTest::TearDown();
    }
    // Has to run before the host is built: the host has its panel, or its card, as soon as it is
    // constructed.
    void registerRecordingPanel() {
        node_editor::body::registerSolutionFlowPanelFactory(
            [](SolutionFlowPanelRequest request, QWidget* parent) -> SolutionFlowPanelView* {
                return new RecordingPanel(std::move(request), parent);
            });
    }
    // Gives null when the body or its first editor did not come up, or when the flow section is of
    // another type, so callers assert on the result first. It also sets node, from which the tests
    // take the ids they expect.
    ProblemFlowPanelHost* openFirstProblemHost() {
        (void)openLoaded();
        node = firstProblemNode();
        auto* body = openBody<ProblemNodeEditor>(node);
        if (!body || !body->editorAt(0)) return nullptr;
        return qobject_cast<ProblemFlowPanelHost*>(body->editorAt(0)->flowSection());
    }
    NodePtr node;
};

// The hosts are built without a page, from an id and an empty request, so that each row tests just
// the two conditions for a panel: an id that is not blank and a registered factory. Card and panel
// exclude each other.
TEST_F(ProblemFlowPanelHostTest, ShowsTheSaveFirstCardWithoutASlotIdOrWithoutAFactory) {
    // A problem never saved has no id at all; an id without a registered
    // panel still shows only the card.
    struct Case {
        const char* name;
        // A string of two spaces counts as no id, so it is not enough for the host to ask whether
        // the optional holds a value.
        std::optional<QString> scopeRefId;
        bool factory;
        bool panel;
    };
    const Case cases[] = {
        {"no id", std::nullopt, true, false},
        {"blank id", QStringLiteral("  "), true, false},
        {"id, no factory", QStringLiteral("c-1"), false, false},
        {"id and factory", QStringLiteral("c-1"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The factory of the row before would still answer, so a row without one has to clear it.
        if (c.factory)
            registerRecordingPanel();
        else
            node_editor::body::registerSolutionFlowPanelFactory({});
        ProblemFlowPanelHost host(c.scopeRefId, SolutionFlowPanelRequest{});
        EXPECT_EQ(host.panel() != nullptr, c.panel);
        EXPECT_EQ(host.saveFirstCard() != nullptr, !c.panel);
        if (host.saveFirstCard()) {
            QStringList texts;
            for (const auto* label : host.saveFirstCard()->findChildren<QLabel*>()) texts << label->text();
            EXPECT_TRUE(texts.contains(QStringLiteral("请先点击页面底部\"确定\"保存当前题目，保存后重新进入即可编辑途衡。")))
                << texts.join(QLatin1Char('|')).toStdString();
        }
        if (auto* panel = static_cast<RecordingPanel*>(host.panel()))
            EXPECT_EQ(panel->request.scopeRefId, QStringLiteral("c-1"));
    }
}

// The second half changes the flow through the notifier and leaves the panel alone, so the panel
// can show the change only if it is refreshed.
TEST_F(ProblemFlowPanelHostTest, TheProblemEditorHandsThePanelItsFlowAndFollowsTheSpectrumInEdit) {
    registerRecordingPanel();
    auto* host = openFirstProblemHost();
    ASSERT_TRUE(host);
    auto* panel = static_cast<RecordingPanel*>(host->panel());
    ASSERT_TRUE(panel);
    // A problem's flow is scoped by the id of the problem's content, not by the id of its node.
    const auto contentId = node->problems().front()->content()->id()->toString();
    EXPECT_EQ(panel->request.scopeRefId, contentId);
    EXPECT_EQ(panel->request.scopeKind, SolutionFlowScopeKind::problem);
    EXPECT_EQ(panel->request.viewKey, QStringLiteral("flow-draft-0"));
    EXPECT_TRUE(panel->request.showEditorButton);
    EXPECT_EQ(panel->request.node->id(), node->id());
    ASSERT_TRUE(panel->resolved);  // the seeded showcase flow of the spectrum in edit
    EXPECT_EQ(panel->resolved->scopeRefId(), contentId);

    // A new version of the flow in the spectrum in edit reaches the panel.
    auto segments = panel->resolved->segments();
    const auto marked = QStringLiteral("[{\"insert\":\"改过的推导\\n\"}]");
    // The models are replaced and not changed in place: the last segment and then the flow are
    // copied around the new text. The panel's old pointer therefore keeps the old text until a
    // refresh swaps it.
    segments.back() = segments.back()->copyWith({.derivationDelta = marked});
    notifier()->mergeNodeSolutionFlows({panel->resolved->copyWith({.segments = segments})}, node->id());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            runFrames();
            return panel->resolved->segments().back()->derivationDelta() == marked;
        },
        3000));
}

// The panel's pictures come from the problem's media index as the page's
// state holds it: a new address (the stem signing it, a sync handing it on)
// builds a panel under the next key, drawn from the new index; another
// change of the state keeps the panel.
TEST_F(ProblemFlowPanelHostTest, ANewMediaAddressBuildsThePanelAgainUnderTheNextKey) {
    registerRecordingPanel();
    auto* host = openFirstProblemHost();
    ASSERT_TRUE(host);
    auto* first = host->panel();
    ASSERT_TRUE(first);
    EXPECT_EQ(static_cast<RecordingPanel*>(first)->request.viewKey, QStringLiteral("flow-draft-0"));
    // The state is found by the page's arguments and the problem's key, so the test writes to the
    // same state that the open editor follows.
    const node_editor::ProblemEditorKey key{host->window()->findChild<node_editor::NodeEditPage*>()->inputs().args,
                                            node_editor::problemKeyOf(node->problems().front())};
    const auto state = [&] { return container->read(node_editor::problemEditorProvider(key)).value(); };
    auto notifier = container->read(node_editor::problemEditorProvider(key).notifier());
    // Turns null when the first panel is destroyed. Comparing addresses could not prove that, as
    // it says nothing about whether the old widget still lives.
    const QPointer<SolutionFlowPanelView> kept(first);
    notifier->setMediaIndex(state().problem->content()->cosIndexes());  // the same index again
    runFrames();
    EXPECT_EQ(host->panel(), first);
    auto index = state().problem->content()->cosIndexes();
    index.push_back(protocol::models::CosIndex::create(
        {.stringUuidKey = QStringLiteral("cos://signed-since"),
         .stringUrl = QStringLiteral("http://127.0.0.1:1/media/signed-since.png"),
         .contentType = QStringLiteral("image/png")}));
    notifier->setMediaIndex(index);
    // Waits for three things: there is a panel, it is not the first one, and the first one is
    // really gone instead of living on beside its successor.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            runFrames();
            return host->panel() && host->panel() != first && kept.isNull();
        },
        3000));
    auto* second = static_cast<RecordingPanel*>(host->panel());
    EXPECT_EQ(second->request.viewKey, QStringLiteral("flow-draft-1"));
    EXPECT_FALSE(second->request.embedBuilders.empty());
    // Only a refresh fills resolved, so the rebuilt panel has been given its flow as well.
    EXPECT_TRUE(second->resolved);
}

TEST_F(ProblemFlowPanelHostTest, OpeningTheEditorFromThePanelReachesTheFlowEditorOnceAtATime) {
    registerRecordingPanel();
    int opened = 0;
    std::optional<SolutionFlowPanelState> seen;
    QString seenRef;
    bool release = false;
    int closed = 0;
    // Plays an editor page that stays open until release is set; opened and closed count its
    // entries and exits. A suspended run still uses the captured locals, so the test waits for
    // closed before it ends.
    node_editor::actions::registerSolutionFlowEditorOpener(
        [&](SolutionFlowDraftCallbacks, SolutionFlowPanelState state, SolutionFlowScopeKind, QString scopeRefId,
            FlowEditorLaunch) -> QCoro::Task<std::optional<SolutionFlowEditorResult>> {
            ++opened;
            seen = state;
            seenRef = scopeRefId;
            while (!release) co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            ++closed;
            co_return std::nullopt;
        });
    auto* host = openFirstProblemHost();
    ASSERT_TRUE(host);
    auto* panel = static_cast<RecordingPanel*>(host->panel());
    ASSERT_TRUE(panel && panel->request.onOpenEditor && panel->request.onLocateIssue);
    const auto contentId = node->problems().front()->content()->id()->toString();

    panel->request.onOpenEditor(panel, contentId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, 5000));
    EXPECT_EQ(seenRef, contentId);
    ASSERT_TRUE(seen->flow);
    EXPECT_EQ(seen->flow->scopeRefId(), contentId);
    EXPECT_FALSE(seen->focusRequest);
    // A second press while the page is open does nothing.
    panel->request.onOpenEditor(panel, contentId);
    // Counting after the close, and not right after the press, gives a second press that was
    // merely put off the chance to show.
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed == 1; }, 5000));
    EXPECT_EQ(opened, 1);

    // Once it closed, a warning's locate opens it at its place.
    release = false;
    const editor::SolutionFlowFocusRequest at{.segmentId = seen->flow->segments().front()->id(),
                                              .fieldPath = QStringLiteral("derivationDelta")};
    // The locate is repeated at each turn because closed goes up before the opener has returned,
    // so the first editor may still count as open and a press be ignored. Repeating can't open
    // two, since the opener holds until release.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panel->request.onLocateIssue(panel, contentId, at);
            return opened == 2;
        },
        5000));
    ASSERT_TRUE(seen->focusRequest);
    EXPECT_EQ(*seen->focusRequest, at);
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed == 2; }, 5000));
}

}  // namespace

namespace {

// The flow views' own panel, as the program registers it, inside the
// problem editor: the seeded flow with the real checks, and its button
// reaching the flow editor.
TEST_F(ProblemFlowPanelHostTest, TheRegisteredFlowPanelShowsTheSeededFlowAndOpensTheEditor) {
    solution_flow::clues::installSolutionFlowPanel();
    int opened = 0;
    QString seenRef;
    node_editor::actions::registerSolutionFlowEditorOpener(
        [&](SolutionFlowDraftCallbacks, SolutionFlowPanelState, SolutionFlowScopeKind, QString scopeRefId,
            FlowEditorLaunch) -> QCoro::Task<std::optional<SolutionFlowEditorResult>> {
            ++opened;
            seenRef = scopeRefId;
            co_return std::nullopt;
        });
    auto* host = openFirstProblemHost();
    ASSERT_TRUE(host);
    // A checked cast this time, since the factory is not the test's own: null means that another
    // kind of panel was built.
    auto* adapter = dynamic_cast<solution_flow::clues::NodeEditorSolutionFlowPanel*>(host->panel());
    ASSERT_TRUE(adapter);
    auto* panel = adapter->panel();
    const auto contentId = node->problems().front()->content()->id()->toString();
    ASSERT_TRUE(panel->flow());
    EXPECT_EQ(panel->flow()->scopeRefId(), contentId);
    EXPECT_TRUE(panel->preview());
    EXPECT_EQ(panel->inlineViewportKey(), QStringLiteral("embed-preview:problem:%1:g0").arg(contentId));
    ASSERT_TRUE(panel->editorButton());
    // Clicks the real button, so the way from the button to the opener is covered too, where the
    // tests above call the callback themselves.
    QTest::mouseClick(panel->editorButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, 5000));
    EXPECT_EQ(seenRef, contentId);
}

}  // namespace
