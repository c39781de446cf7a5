/*
 * Drives the clue dialogs as a user would, with simulated keys and clicks on a real widget tree,
 * and checks the flow, undo history and callbacks that result. The fixture nests a page inside an
 * overlay host, where the dialogs open as modals, and gives the delete and title actions a fake
 * host that holds the flow. Dialog functions are coroutines started detached, so a test must let
 * the event loop settle before it looks for a dialog or reads a result. The last two tests open no
 * dialog: they run the commit of an edited child node against callbacks that record what reaches
 * them.
 */
#include "solution_flow/canvas_views/canvas_test_fixture.h"

#include "app/dialogs/provider_scope.h"
#include "content/clipboard/paste_embed_policy.h"
#include "content/format/stored_documents.h"
#include "platform/async/timer.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/text_field.h"
#include "solution_flow/clues/flow_clue_tools.h"
#include "solution_flow/clues/install_solution_flow_views.h"
#include "solution_flow/clues/proposition_delete_dialog.h"
#include "solution_flow/clues/proposition_dialogs.h"
#include "solution_flow/model/flow_history.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/proposition_removal.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "spectrum_editor/session/flows/child_node_commit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace canvas_testing {
namespace {

using namespace solution_flow::clues;
namespace model = solution_flow::model;
namespace models = protocol::models;
using model::FlowPtr;
using platform::richtext::Delta;

// The page as the clue actions see it, over a flow and a history of its own.
class TestClueHost final : public FlowClueHost {
public:
    // Replaced as a whole, not edited in place, so a test can compare pointers to prove that an
    // action left the flow alone.
    FlowPtr flow;
    // Set to false by a test to stand for a page that went away while a dialog was still waiting
    // for its answer.
    bool mounted = true;
    QWidget* context = nullptr;
    model::FlowStructureHistory history;
    std::vector<model::PropositionRef> located;
    int errors = 0;
    int contentUpdates = 0;

    [[nodiscard]] FlowPtr currentFlow() const override { return flow; }
    [[nodiscard]] bool isMounted() const override { return mounted; }
    [[nodiscard]] QWidget* dialogContext() const override { return context; }
    void setFlow(FlowPtr next) override { flow = std::move(next); }
    void recordHistoryEntry(model::FlowHistoryEntry entry) override { history.push(std::move(entry)); }
    // Swaps in the new flow without pushing to the history. That is why a saved title leaves
    // canUndo() false, whereas a deletion arrives through recordHistoryEntry as well.
    void updatePropositionContent(const protocol::Uuid& id, const Delta& content) override {
        ++contentUpdates;
        flow = model::applyPropositionContent(flow, id, content);
    }
    void locatePropositionRef(const model::PropositionRef& ref) override { located.push_back(ref); }
    // The exception itself is dropped; tests check just how many errors were reported.
    void reportError(std::exception_ptr) override { ++errors; }
    void undo() {
        // popUndo is given the current flow and may return no step; with an empty history the flow
        // stays as it is.
        if (auto step = history.popUndo(flow)) flow = step->flow;
    }
};

// Joins the text operations and skips embeds, so a formula adds nothing to the result and has to
// be looked for among the operations themselves.
QString textOf(const Delta& document) {
    QString text;
    for (const auto& op : document.ops())
        if (op.isText()) text += op.text();
    return text;
}

// Searches the flow's ledger and returns null when the id is absent, which lets tests use the
// result as a check that a clue exists.
model::PropositionPtr clueOf(const FlowPtr& flow, const protocol::Uuid& id) {
    for (const auto& clue : model::ledgerOf(*flow))
        if (clue->id() == id) return clue;
    return nullptr;
}

class FlowClueToolsTest : public CanvasTest {
protected:
    static void SetUpTestSuite() { model::installSolutionFlowModel(); }
    void SetUp() override {
        CanvasTest::SetUp();
        installSolutionFlowViews();
        auto* scope = new app::dialogs::ProviderScope(container);
        // The overlay sits between the scope and the page, because dialogs opened from the page
        // are looked up as modals of this overlay.
        overlay = new platform::ui::OverlayHost;
        scope->setChild(overlay);
        page = new QWidget;
        overlay->setChild(page);
        show(scope, {1000, 800});
        shown = showcase();
        host = std::make_shared<TestClueHost>();
        host->flow = shown.flow;
        host->context = page;
    }
    // The dialog of the top modal route, when it is one of that kind.
    template <class Dialog>
    Dialog* openDialog() {
        // The detached coroutine may not have put up its modal yet, so events are processed before
        // the top route is read. A null result means either no modal at all or a top modal of
        // another kind.
        settle();
        auto* route = overlay->topModal();
        return route ? route->findChild<Dialog*>() : nullptr;
    }
    [[nodiscard]] bool anyDialogOpen() {
        settle();
        return overlay->modalCount() > 0;
    }
    void click(QWidget* widget) {
        // A failed ASSERT leaves just this helper, not the calling test, so a null widget is
        // recorded as a failure and the test body goes on.
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    platform::state::Container container;
    platform::ui::OverlayHost* overlay = nullptr;
    QWidget* page = nullptr;
    testing_support::ShowcaseFlow shown;
    std::shared_ptr<TestClueHost> host;
};

TEST_F(FlowClueToolsTest, TheTitleEditorSubmitsTheTrimmedTitleAsADocumentThenCloses) {
    struct Case {
        QString typed;
        // A null string here means the text is not compared, as in the formula case, where
        // hasFormula carries the check instead.
        QString plain;     // of the submitted document
        bool hasFormula;
    };
    // Three blanks trim to nothing and still submit a document, holding a lone line break. "  受力平衡
    // " loses its outer blanks and gains the closing line break. The third title turns its
    // [[math:…]] mark into an embed, so its document has an operation that is not text.
    for (const auto& c : {Case{QStringLiteral("   "), QStringLiteral("\n"), false},
                          Case{QStringLiteral("  受力平衡 "), QStringLiteral("受力平衡\n"), false},
                          Case{QStringLiteral("加速度 [[math:a=F/m]]"), QString(), true}}) {
        // Captured by reference in the submit callback, so it has to outlive the dialog; the check
        // below that no dialog is open comes before the iteration ends.
        std::vector<Delta> submitted;
        const auto clue = clueOf(shown.flow, shown.citedClue);
        platform::async::startDetached(showPropositionTitleEditor(
            page, clue,
            [&](Delta document) -> QCoro::Task<> {
                submitted.push_back(document);
                co_return;
            },
            {}));
        auto* editor = openDialog<PropositionTitleEditor>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->field()->text(), clue->text().trimmed());
        EXPECT_EQ(editor->field()->objectName(), QStringLiteral("proposition-inline-edit-field"));
        editor->field()->setText(c.typed);
        // Enter in the field confirms, as "确认" does.
        QTest::keyClick(editor->field()->lineEdit(), Qt::Key_Return);
        settle();
        // Asserted, not merely expected, because submitted[0] is read further down.
        ASSERT_EQ(submitted.size(), 1u) << c.typed.toStdString();
        EXPECT_FALSE(anyDialogOpen()) << "closed after the submission";
        bool formula = false;
        for (const auto& op : submitted[0].ops())
            if (!op.isText()) formula = true;
        EXPECT_EQ(formula, c.hasFormula) << c.typed.toStdString();
        if (!c.plain.isEmpty()) EXPECT_EQ(textOf(submitted[0]), c.plain);
    }
}

TEST_F(FlowClueToolsTest, FullEditSubmitsFirstAndOpensTheContentDialogOnTheUpdatedClue) {
    QStringList order;
    std::optional<QString> fullEditorText;
    const auto clue = clueOf(shown.flow, shown.citedClue);
    // The submit callback stores nothing, so the new text seen by the second callback has to come
    // from the clue the editor passes on, not from a flow that was saved in between.
    platform::async::startDetached(showPropositionTitleEditor(
        page, clue,
        [&](Delta) -> QCoro::Task<> {
            order << QStringLiteral("submit");
            co_return;
        },
        [&](model::PropositionPtr updated) -> QCoro::Task<> {
            order << QStringLiteral("full");
            fullEditorText = updated->text();
            co_return;
        }));
    auto* editor = openDialog<PropositionTitleEditor>();
    ASSERT_TRUE(editor);
    editor->field()->setText(QStringLiteral("新的标题"));
    click(editor->fullEditButton());
    // The list records the order of the calls as well as their number: a full edit that ran before
    // the submission, or a second submission, would fail here.
    EXPECT_EQ(order, (QStringList{QStringLiteral("submit"), QStringLiteral("full")}));
    EXPECT_EQ(fullEditorText, QStringLiteral("新的标题"));
    EXPECT_FALSE(anyDialogOpen());
}

TEST_F(FlowClueToolsTest, ADoubleClickOnConfirmSubmitsOnceWhileTheSubmissionRuns) {
    int submits = 0;
    bool release = false;
    platform::async::startDetached(showPropositionTitleEditor(
        page, clueOf(shown.flow, shown.citedClue),
        [&](Delta) -> QCoro::Task<> {
            // Counts on entry, then keeps the submission pending by polling the flag every 20
            // milliseconds, so the dialog can be observed while its callback is unfinished.
            ++submits;
            while (!release) co_await platform::async::sleepFor(std::chrono::milliseconds(20));
        },
        {}));
    auto* editor = openDialog<PropositionTitleEditor>();
    ASSERT_TRUE(editor);
    auto* confirm = editor->confirmButton();
    // Clicks directly instead of through click(), which would settle in between and no longer make
    // this a quick double click.
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    settle();
    EXPECT_EQ(submits, 1);
    EXPECT_TRUE(anyDialogOpen()) << "open while the submission runs";
    // Lets the waiting callback leave its loop at the next poll; the dialog may close after that.
    release = true;
    settle();
    EXPECT_FALSE(anyDialogOpen());
}

TEST_F(FlowClueToolsTest, TheContentDialogGivesTheDocumentOnlyOnSaveAndTakesPastedFormulasOnly) {
    const auto clue = clueOf(shown.flow, shown.citedClue);
    for (const bool save : {true, false}) {
        // The outer optional is empty until the coroutine has finished; the inner one is empty
        // when the dialog closed without saving. Cancelling therefore gives a set outer value with
        // nothing inside, which a single optional could not tell from a dialog still open.
        std::optional<std::optional<Delta>> result;
        // The lambda has no captures on purpose: the closure is a temporary that is gone once this
        // statement ends, while the coroutine is still suspended. Context and clue are copied into
        // the coroutine frame as parameters, and the reference points to a local that lives until
        // the dialog has closed.
        platform::async::startDetached([](QWidget* context, model::PropositionPtr clue,
                                          std::optional<std::optional<Delta>>& out) -> QCoro::Task<> {
            out = co_await showPropositionEditDialog(context, clue);
        }(page, clue, result));
        auto* dialog = openDialog<PropositionContentDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(textOf(dialog->controller()->document()), textOf(model::initialPropositionDocument(*clue)));
        // The paste rule is looked up from the controller, so this also checks that the dialog
        // attached one to it.
        const auto policy = content::clipboard::pasteEmbedPolicyOf(*dialog->controller());
        ASSERT_TRUE(policy);
        EXPECT_TRUE(policy->allows(QStringLiteral("math")));
        EXPECT_FALSE(policy->allows(QStringLiteral("image")));
        EXPECT_FALSE(policy->allows(QStringLiteral("proposition")));
        // Replacing zero characters at position 0 is an insertion at the start. slice(0, 1) keeps
        // the one character and leaves off whatever follows it in the parsed document, such as a
        // line break.
        dialog->controller()->replace(0, 0, content::format::documentFromStoredText(QStringLiteral("新")).slice(0, 1));
        if (save)
            click(dialog->saveButton());
        else
            click(dialog->findChild<QWidget*>(QStringLiteral("proposition-content-cancel")));
        EXPECT_FALSE(anyDialogOpen()) << save;
        // Guards the dereferences below: without a finished coroutine, result-> would read an
        // empty optional.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->has_value(), save);
        if (save) EXPECT_TRUE(textOf(**result).startsWith(QStringLiteral("新")));
    }
}

TEST_F(FlowClueToolsTest, TheTitleEditorOfATappedCardOpensOnlyForALedgerClueAndIgnoresADeletedOne) {
    // The first id does not parse as a UUID; the second is well formed but belongs to no clue in
    // the ledger. Both must end without a dialog.
    for (const auto* id : {"not-a-uuid", "1b4e28ba-2fa1-4d3b-a3f5-ef19b5a7633b"}) {
        platform::async::startDetached(openPropositionTitleEditor(host, QString::fromLatin1(id), page));
        EXPECT_FALSE(openDialog<PropositionTitleEditor>()) << id;
    }
    platform::async::startDetached(openPropositionTitleEditor(host, shown.citedClue.toString(), page));
    auto* editor = openDialog<PropositionTitleEditor>();
    ASSERT_TRUE(editor);
    // The clue goes while the editor is open (an undo, say).
    const auto before = model::removePropositionFromFlow(host->flow, shown.citedClue);
    // Assigned directly, past the host's own methods, so the open editor gets no notice and still
    // holds the clue it was opened with.
    host->flow = before;
    editor->field()->setText(QStringLiteral("已删除后保存"));
    click(editor->fullEditButton());
    // Compares pointers: even an equal copy of the flow would show that something had been
    // written.
    EXPECT_EQ(host->flow, before) << "the title changed no clue";
    EXPECT_FALSE(openDialog<PropositionContentDialog>()) << "the full editor opened nothing";
}

TEST_F(FlowClueToolsTest, ASavedTitleBecomesTheClueContentWithoutAHistoryEntry) {
    platform::async::startDetached(openPropositionTitleEditor(host, shown.citedClue.toString(), page));
    auto* editor = openDialog<PropositionTitleEditor>();
    ASSERT_TRUE(editor);
    // Mixes plain text with a formula, so the saved clue needs a content document besides its
    // text; both are checked below.
    editor->field()->setText(QStringLiteral("质量守恒 [[math:m_1=m_2]]"));
    click(editor->confirmButton());
    const auto clue = clueOf(host->flow, shown.citedClue);
    ASSERT_TRUE(clue);
    EXPECT_TRUE(clue->text().startsWith(QStringLiteral("质量守恒")));
    EXPECT_TRUE(clue->contentDelta().has_value());
    EXPECT_FALSE(host->history.canUndo());
}

TEST_F(FlowClueToolsTest, AClueOnlyIntroducedIsDeletedAtOnceAndOneUndoBringsItsIntroductionsBack) {
    // A fresh clue introduced by the head, cited nowhere.
    auto added = model::addPropositionToFlow(host->flow, content::format::documentFromStoredText(QStringLiteral("只被引入")),
                                             shown.stemSegment, protocol::Uuid::v4());
    host->flow = added;
    // The newly added clue is taken from the end of the ledger, since its id was generated within
    // the call above.
    const auto clue = model::ledgerOf(*added).back();
    platform::async::startDetached(deleteProposition(host, clue));
    settle();
    EXPECT_FALSE(anyDialogOpen());
    EXPECT_FALSE(clueOf(host->flow, clue->id()));
    ASSERT_TRUE(host->history.canUndo());
    host->undo();
    EXPECT_TRUE(clueOf(host->flow, clue->id()));
    // Having the clue back in the ledger is not enough: the head segment must list its id again
    // too. An absent id list is read as an empty one, so a lost introduction fails the check
    // instead of dereferencing nothing.
    for (const auto& segment : host->flow->segments())
        if (segment->id() == shown.stemSegment) {
            const auto ids = segment->propositionIds().value_or(std::vector<protocol::Uuid>{});
            EXPECT_NE(std::find(ids.begin(), ids.end(), clue->id()), ids.end());
        }
}

TEST_F(FlowClueToolsTest, DeletingACitedClueListsItsReferencesAndOneUndoRestoresEveryEmbed) {
    // Keeps the flow from before the deletion as the yardstick for the counts after the undo.
    const auto original = host->flow;
    const auto clue = clueOf(original, shown.citedClue);
    const auto refs = model::propositionRefsBeyondLinks(*original, clue->id());
    // The dialog appears because the clue is referenced; with no references the deletion would run
    // at once and the rest of the test would have nothing to look at.
    ASSERT_FALSE(refs.empty());
    platform::async::startDetached(deleteProposition(host, clue));
    auto* dialog = openDialog<PropositionDeleteDialog>();
    ASSERT_TRUE(dialog);
    auto* message = dialog->findChild<QLabel*>(QStringLiteral("proposition-delete-message"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), propositionDeleteMessage(*clue));
    EXPECT_FALSE(dialog->links().empty());
    EXPECT_EQ(dialog->links().front()->accessibleName(), QStringLiteral("跳转到") + dialog->links().front()->text());
    // Two quick clicks delete once.
    auto* all = dialog->deleteAllButton();
    // Both clicks are sent without settling in between, so the second arrives before the first has
    // been worked through.
    QTest::mouseClick(all, Qt::LeftButton, {}, all->rect().center());
    QTest::mouseClick(all, Qt::LeftButton, {}, all->rect().center());
    settle();
    EXPECT_FALSE(clueOf(host->flow, clue->id()));
    EXPECT_EQ(model::collectPropositionEmbedPlacements(*host->flow, clue->id()).size(), 0u);
    // One entry has to cover the removed clue and its cleared embeds together, or a single undo
    // would bring back just part of them.
    EXPECT_EQ(host->history.undoEntries().size(), 1u);
    host->undo();
    ASSERT_TRUE(clueOf(host->flow, clue->id()));
    // Compares the number of placements, not the flow pointers, as this checks what the undo
    // restored and not whether it returned the same object.
    EXPECT_EQ(model::collectPropositionEmbedPlacements(*host->flow, clue->id()).size(),
              model::collectPropositionEmbedPlacements(*original, clue->id()).size());
    EXPECT_EQ(model::propositionRefsBeyondLinks(*host->flow, clue->id()).size(), refs.size());
}

TEST_F(FlowClueToolsTest, AJumpFromTheDeleteDialogLocatesTheReferenceAndKeepsTheClue) {
    const auto clue = clueOf(host->flow, shown.citedClue);
    platform::async::startDetached(deleteProposition(host, clue));
    auto* dialog = openDialog<PropositionDeleteDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_FALSE(dialog->links().empty());
    // Following a reference ends the deletion: the host is asked to locate it, and neither the
    // flow nor the history changes.
    click(dialog->links().front());
    ASSERT_EQ(host->located.size(), 1u);
    EXPECT_EQ(host->located[0].propId, clue->id());
    EXPECT_TRUE(clueOf(host->flow, clue->id()));
    EXPECT_FALSE(host->history.canUndo());
}

TEST_F(FlowClueToolsTest, AClueGoneUnderTheDialogIsReportedAndTheFlowStays) {
    const auto clue = clueOf(host->flow, shown.citedClue);
    platform::async::startDetached(deleteProposition(host, clue));
    auto* dialog = openDialog<PropositionDeleteDialog>();
    ASSERT_TRUE(dialog);
    // Builds a flow without the clue while the dialog is open, so the confirmed deletion finds
    // nothing to remove. The host must get one error, and no history entry may be recorded for a
    // change that did not happen.
    const auto without = model::removePropositionFromFlow(host->flow, clue->id());
    host->flow = without;
    click(dialog->deleteAllButton());
    EXPECT_EQ(host->errors, 1);
    EXPECT_EQ(host->flow, without);
    EXPECT_FALSE(host->history.canUndo());
}

TEST_F(FlowClueToolsTest, AnAnswerAfterThePageWentChangesNothing) {
    const auto original = host->flow;
    const auto clue = clueOf(original, shown.citedClue);
    platform::async::startDetached(deleteProposition(host, clue));
    auto* dialog = openDialog<PropositionDeleteDialog>();
    ASSERT_TRUE(dialog);
    // Set before the click, so the confirmation reaches the waiting deletion when the host already
    // reports itself as unmounted. The dialog itself can still be clicked.
    host->mounted = false;
    click(dialog->deleteAllButton());
    EXPECT_EQ(host->flow, original);
    EXPECT_FALSE(host->history.canUndo());
}

TEST_F(FlowClueToolsTest, TheDeleteMessageNamesAnUntitledClue) {
    // The title is two blanks, not an empty string, so the placeholder must be chosen for text
    // that is blank after trimming as well.
    const auto untitled = models::SolutionProposition::create({.id = protocol::Uuid::v4(), .text = QStringLiteral("  "), .linkedSegmentIds = std::vector<protocol::Uuid>{}});
    EXPECT_EQ(propositionDeleteMessage(*untitled),
              QStringLiteral("线索「（无标题线索）」在途衡中仍被引用。确认后将清空各处引用并删除线索，可通过撤销恢复。"));
}

TEST_F(FlowClueToolsTest, RendersTheTwoClueDialogsInBothThemes) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        const auto name = QString::fromLatin1(brightness == Brightness::light ? "light" : "dark");
        // The theme is set before the widgets are created, and a fresh tree is built for each
        // brightness.
        useTheme(brightness);
        auto* scope = new app::dialogs::ProviderScope(container);
        // Repoints the fixture's overlay, and the page below, because openDialog() searches this
        // member and would otherwise look in the tree from SetUp.
        overlay = new platform::ui::OverlayHost;
        scope->setChild(overlay);
        page = new QWidget;
        overlay->setChild(page);
        show(scope, {1000, 800});
        // The delete dialog takes its context from the host, so it has to follow the new page; the
        // other two dialogs get the page as an argument.
        host->context = page;
        const auto clue = clueOf(shown.flow, shown.citedClue);
        // Empty callbacks suffice here, since the editor is closed without being submitted.
        platform::async::startDetached(showPropositionTitleEditor(page, clue, {}, {}));
        ASSERT_TRUE(openDialog<PropositionTitleEditor>());
        render(*page, QStringLiteral("proposition-title-editor-") + name);
        platform::ui::closeModalOf(openDialog<PropositionTitleEditor>());
        settle();
        platform::async::startDetached(showPropositionEditDialog(page, clue));
        ASSERT_TRUE(openDialog<PropositionContentDialog>());
        render(*page, QStringLiteral("proposition-content-dialog-") + name);
        platform::ui::closeModalOf(openDialog<PropositionContentDialog>());
        settle();
        platform::async::startDetached(deleteProposition(host, clue));
        ASSERT_TRUE(openDialog<PropositionDeleteDialog>());
        render(*page, QStringLiteral("proposition-delete-dialog-") + name);
        // Closing the modal gives no confirmation, so the clue stays in host->flow and the second
        // theme can open the same dialog again.
        platform::ui::closeModalOf(openDialog<PropositionDeleteDialog>());
        settle();
    }
}

}  // namespace
}  // namespace canvas_testing

namespace canvas_testing {
namespace {

// A referenced node saved in place: what reaches the resolver and the toast.
struct ChildCommitRecorder {
    int applied = 0;
    // One inner list per call, so a test can tell one call with two items from two calls with one
    // item.
    std::vector<std::vector<FlowPtr>> flowsSet;
    std::vector<std::vector<protocol::Uuid>> linksAdded;
    QStringList toasts;
    bool failApply = false;

    // The callbacks capture this recorder by pointer, so it must outlive the commit; both tests
    // settle before their recorder goes out of scope.
    editor::EditedChildNodeCommit commitOf(std::vector<FlowPtr> flows, std::vector<protocol::Uuid> links = {}) {
        return {.node = models::ServerNode::create({.childrenIds = std::vector<protocol::Uuid>{},
                                                    .title = QStringLiteral("子题"),
                                                    .problems = std::vector<models::Ptr<models::Problem>>{}}),
                .solutionFlows = std::move(flows),
                .pendingChildLinks = std::move(links),
                .applyNode = [this](editor::NodePtr) -> QCoro::Task<> {
                    // Throws before the counter is raised. The exception is kept in the returned
                    // task and comes out where the commit awaits it.
                    if (failApply) throw std::runtime_error("resolver failed");
                    ++applied;
                    co_return;
                },
                .addChildLinks = [this](std::vector<protocol::Uuid> links) { linksAdded.push_back(std::move(links)); },
                .setFlows = [this](editor::NodePtr, std::vector<FlowPtr> flows) { flowsSet.push_back(std::move(flows)); },
                .toast = [this](const QString& text) { toasts << text; }};
    }
};

// The flow with one segment no longer introducing the clues its texts cite.
FlowPtr withUnintroducedClue(const testing_support::ShowcaseFlow& shown) {
    model::Segments segments;
    // Rebuilds the segment list, clearing the introduced ids of parallelA and sharing the other
    // segments as they are. The texts that cite the clues stay, which creates the mismatch the
    // commit has to refuse.
    for (const auto& segment : shown.flow->segments())
        segments.push_back(segment->id() == shown.parallelA
                               ? segment->copyWith({.propositionIds = model::replaceWith<std::vector<protocol::Uuid>>(std::nullopt)})
                               : segment);
    return shown.flow->copyWith({.segments = segments});
}

TEST_F(FlowClueToolsTest, ASavedChildNodeIsTakenOverWithItsLinksAndItsFlowsOnlyWhenNothingMustBeFixed) {
    struct Case {
        const char* name;
        std::vector<FlowPtr> flows;
        std::vector<protocol::Uuid> links;
        bool flowsTaken;
        bool toast;
    };
    // Introduces the cited clues first, so that this flow passes the check and can serve as the
    // accepted case.
    const auto clean = testing_support::introduceCitedClues(shown.flow);
    const std::vector<protocol::Uuid> twoLinks{protocol::Uuid::v4(), protocol::Uuid::v4()};
    // Clue trouble in the last case blocks the flows and makes the commit return false, yet the
    // node and its two links have already gone over. The cases without flows return true and do
    // not call setFlows at all, rather than calling it with an empty list.
    for (const auto& c : {Case{"no flows: the node alone", {}, {}, false, false},
                          Case{"a clean flow", {clean}, {}, true, false},
                          Case{"two pending links, no flows", {}, twoLinks, false, false},
                          Case{"a clue cited but not introduced, with links", {withUnintroducedClue(shown)}, twoLinks,
                               false, true}}) {
        ChildCommitRecorder recorder;
        // Stays empty until the commit has finished, which separates a refusal (false) from a
        // coroutine that is still running.
        std::optional<bool> taken;
        platform::async::startDetached([](editor::EditedChildNodeCommit commit, std::optional<bool>& out) -> QCoro::Task<> {
            out = co_await editor::commitEditedChildNode(std::move(commit));
        }(recorder.commitOf(c.flows, c.links), taken));
        settle();
        ASSERT_TRUE(taken) << c.name;
        // The node is applied even when the editor handed back nothing else.
        EXPECT_EQ(recorder.applied, 1) << c.name;
        // Counts calls to setFlows, so a refused flow must not reach the resolver even as an empty
        // list.
        EXPECT_EQ(recorder.flowsSet.size(), c.flowsTaken ? 1u : 0u) << c.name;
        // The links go over in one call, before the flow check can refuse.
        if (c.links.empty())
            EXPECT_TRUE(recorder.linksAdded.empty()) << c.name;
        else
            EXPECT_EQ(recorder.linksAdded, std::vector<std::vector<protocol::Uuid>>{c.links}) << c.name;
        EXPECT_EQ(recorder.toasts.size(), c.toast ? 1 : 0) << c.name;
        if (c.toast) EXPECT_TRUE(recorder.toasts[0].startsWith(editor::kFlowMustFixPrefix)) << c.name;
        // The result is the opposite of the toast: a commit that tells the user to fix something
        // reports false, so its caller can tell that not everything was taken over.
        EXPECT_EQ(*taken, !c.toast) << c.name;
    }
}

TEST_F(FlowClueToolsTest, AFailingResolverStepEndsTheCommitWithItsError) {
    ChildCommitRecorder recorder;
    recorder.failApply = true;
    bool failed = false;
    // The error is caught inside the coroutine, around the co_await, because startDetached returns
    // without waiting and a try block around that call would not see a later failure.
    platform::async::startDetached([](editor::EditedChildNodeCommit commit, bool& out) -> QCoro::Task<> {
        try {
            co_await editor::commitEditedChildNode(std::move(commit));
        } catch (const std::runtime_error&) {
            out = true;
        }
    }(recorder.commitOf({testing_support::introduceCitedClues(shown.flow)}), failed));
    settle();
    EXPECT_TRUE(failed);
    // The flow passed in is a clean one, so the empty list is due to the failed node step: the
    // flows are handed over after it, not before.
    EXPECT_TRUE(recorder.flowsSet.empty());
}

}  // namespace
}  // namespace canvas_testing
