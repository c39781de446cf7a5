/*
 * Drives the solution flow editor page in a live window with clicks, keys and controller calls,
 * then checks the resulting flow, the widgets and the callbacks. The base fixture builds the page
 * over `flow`; edits go into the flow held by the page's controller, and the callbacks copy what
 * is reported, committed or returned on leaving into fixture members. A derived fixture swaps in a
 * small flow with known warnings to exercise the issues button and its jumps. Toolbar, card and
 * stem editor are mostly fetched again after an edit, since the page may have replaced them.
 * Global registrations made in SetUp are emptied in TearDown, and timed flashes end by advancing
 * the fixture's clock. The pane offset, the draft text conversion and the insert button are also
 * tested without a page.
 */
#include "../canvas_views/canvas_test_fixture.h"

#include "node_editor/body/body_rich_field.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toaster.h"
#include "solution_flow/editor/flow_canvas_toolbar.h"
#include "solution_flow/editor/flash_mark.h"
#include "solution_flow/editor/flow_issues_button.h"
#include "solution_flow/editor/insert_step_button.h"
#include "solution_flow/editor/segment_type_popover_panel.h"
#include "platform/async/clock.h"
#include "solution_flow/editor/page_segment_host.h"
#include "solution_flow/model/flow_checks.h"
#include "solution_flow/editor/solution_flow_editor_page.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "solution_flow/segments/segment_editor_card.h"
#include "solution_flow/segments/stem_segment_editor.h"
#include "solution_flow/segments/stem_draft_text.h"
#include "solution_flow/editor/pane_reveal.h"
#include "platform/json/json.h"
#include "node_editor/body/body_rich_field.h"
#include "solution_flow/clues/install_flow_clue_tools.h"
#include "solution_flow/clues/flow_clue_tools.h"
#include "solution_flow/clues/clue_row_widgets.h"
#include "solution_flow/clues/proposition_highlight_overlay.h"
#include "solution_flow/editor/flow_editor_clue_tools.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_picker.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "platform/richtext/rich_text_controller.h"
#include "support/solution_flow/seeded_flow_builder.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

namespace {

using namespace canvas_testing;
using namespace solution_flow::flow_editor;
using solution_flow::segments::SegmentField;
namespace models = protocol::models;

// Holds what a page test shares: the state container, the sample flow and the sinks that the
// page's callbacks write to. The sinks are not cleared by open(), so a test that opens several
// pages sees values from earlier ones unless it resets them.
class FlowEditorPageTest : public CanvasTest {
protected:
    // Runs once per suite, before the first SetUp, because the model logic is process-wide and the
    // flow helpers used by the tests rely on it.
    static void SetUpTestSuite() { solution_flow::model::installSolutionFlowModel(); }
    // The base goes first so that its environment exists. The toolbar strip and the clue tools are
    // global registrations, and they have to be in place before open() because the page is
    // expected to show them.
    void SetUp() override {
        CanvasTest::SetUp();
        registerFlowCanvasToolbarStrip();
        solution_flow::clues::installFlowClueTools();
    }
    // The pointer is dropped before the base tears down, so nothing here can reach a page that is
    // gone. Empty registrations then replace the ones from SetUp; without this, the next test in
    // the process would inherit them.
    void TearDown() override {
        page = nullptr;
        CanvasTest::TearDown();
        solution_flow::canvas::registerFlowCanvasToolbar({});
        solution_flow::clues::registerFlowClueTools({});
    }
    // Builds a page on the fixture's current `flow`, so a test that wants another flow assigns
    // `flow.flow` first. `selected` picks the segment whose card is shown, and an empty `stem`
    // stands for a problem without stem text. Each call overwrites `page` and `toaster`, so
    // pointers taken from an earlier page must not be carried over.
    SolutionFlowEditorPage* open(std::optional<Uuid> selected, QSize size = {1100, 700}, QString stem = {}) {
        SolutionFlowEditorPage::Inputs inputs{
            .flow = flow.flow,
            .scopeKind = models::SolutionFlowScopeKind::problem,
            .scopeRefId = QStringLiteral("content-1"),
            .initialSegmentId = selected,
            .callbacks = {.onFlowChanged = [this](FlowPtr changed) { reported.push_back(changed); },
                          .onCommit = [this](FlowPtr committed) -> QCoro::Task<> {
                              // The parameter hides the member of the same name, hence the
                              // explicit `this->`. The coroutine finishes without suspending, so a
                              // commit never keeps the page waiting in these tests.
                              this->committed = committed;
                              co_return;
                          }},
            .embedBuilders = paramsOf(*flow.flow).embedBuilders,
            .stemDeltaJson = stem,
            .onLeave = [this](SolutionFlowEditorResult result) { left = result; }};
        // Dialogs open over the host around the page, as in the program.
        auto* host = new platform::ui::OverlayHost();
        // The page sits inside the overlay host and the host inside the toaster. Tests therefore
        // look for dialogs from the window rather than from the page, and read toasts from the
        // toaster.
        page = new SolutionFlowEditorPage(container, std::move(inputs));
        host->setChild(page);
        toaster = new platform::ui::Toaster();
        toaster->setChild(host);
        show(toaster, size);
        return page;
    }
    // Looked up on every call rather than stored, because the canvas replaces its toolbar row. A
    // row that is missing or of another type gives null, so tests assert it before use.
    [[nodiscard]] FlowCanvasToolbar* toolbar() const { return qobject_cast<FlowCanvasToolbar*>(page->canvas()->toolbarWidget()); }
    // Falls back to `parallelA` when the flow has no narrative segment. Callers that expect a
    // narrative card have to compare the result with `parallelA` first.
    [[nodiscard]] Uuid narrativeSegment() const {
        for (const auto& segment : flow.flow->segments())
            if (segment->type() == models::SolutionSegmentType::narrative) return segment->id();
        return flow.parallelA;
    }

    platform::state::Container container;
    testing_support::ShowcaseFlow flow = showcase();
    SolutionFlowEditorPage* page = nullptr;
    platform::ui::Toaster* toaster = nullptr;
    // Flows in the order in which the page reported them, so `back()` is the latest edit.
    std::vector<FlowPtr> reported;
    FlowPtr committed;
    // Stays empty until the page asks to be left, which lets a test tell "still open" from "left
    // with nothing changed".
    std::optional<SolutionFlowEditorResult> left;
};

// Covers three size and segment pairs in two themes, six pages in all. The field checks hold the
// card to one kind: a narrative segment has the narrative field and no derivation field, and the
// other way round.
TEST_F(FlowEditorPageTest, RendersTheCanvasBesideTheSelectedSegmentsCardAtBothWidthsInBothThemes) {
    struct Case {
        const char* name;
        QSize size;
        bool narrative;
    };
    for (const auto& c : {Case{"1100-logical", {1100, 700}, false}, Case{"1100-narrative", {1100, 700}, true},
                          Case{"440-logical", {440, 700}, false}}) {
        for (const auto brightness : {Brightness::light, Brightness::dark}) {
            useTheme(brightness);
            open(c.narrative ? narrativeSegment() : flow.parallelA, c.size);
            ASSERT_TRUE(page->card()) << c.name;
            // When the flow has no narrative segment the helper returned `parallelA`, and the card
            // must then be judged as a logical one even though the case asks for a narrative.
            const bool narrative = c.narrative && narrativeSegment() != flow.parallelA;
            EXPECT_EQ(page->card()->field(SegmentField::narrative) != nullptr, narrative) << c.name;
            EXPECT_EQ(page->card()->field(SegmentField::derivation) != nullptr, !narrative) << c.name;
            // The canvas drops its previous toolbar row with deleteLater.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            render(*page, QStringLiteral("flow-editor-page-%1-%2")
                              .arg(QLatin1String(c.name), brightness == Brightness::light ? "light" : "dark"));
        }
    }
}

TEST_F(FlowEditorPageTest, TheSplitGivesTheCanvasFiveElevenths) {
    open(flow.parallelA);
    const auto sizes = page->splitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The share is taken of the two panes alone, so the width of the splitter handle does not
    // count. 5/11 is about 0.4545, and the tolerance accepts roughly 0.4345 to 0.4745, which
    // leaves room for rounding to whole pixels.
    const double share = double(sizes[0]) / (sizes[0] + sizes[1]);
    EXPECT_NEAR(share, 5.0 / 11.0, 0.02);
}

// Text edits travel from the field through the controller to onFlowChanged, while the card widget
// stays the same object. A rebuilt card would take the focus and the caret away in the middle of
// typing.
TEST_F(FlowEditorPageTest, TypingInAFieldReachesTheDraftAndKeepsTheCard) {
    open(flow.parallelA);
    auto* card = page->card();
    auto* field = card->field(SegmentField::derivation);
    ASSERT_TRUE(field);
    field->editor()->setFocus();
    auto cursor = field->editor()->textCursor();
    // With the caret at the end the three letters land next to each other after the existing
    // content and no embed is split or replaced.
    cursor.movePosition(QTextCursor::End);
    field->editor()->setTextCursor(cursor);
    QTest::keyClicks(field->editor(), QStringLiteral("xyz"));
    settle();
    ASSERT_FALSE(reported.empty());
    const auto& last = reported.back();
    // Takes the flow as a parameter so that the reported flow and the untouched one can be read
    // the same way. A missing segment and a segment without a derivation both give an empty
    // string.
    const auto derivationOf = [](const FlowPtr& of, const Uuid& id) {
        for (const auto& segment : of->segments())
            if (segment->id() == id) return segment->derivationDelta().value_or(QString());
        return QString();
    };
    const auto typed = derivationOf(last, flow.parallelA);
    EXPECT_TRUE(typed.contains("xyz"));
    // The clue and formula embeds of the field are kept in what it stores.
    const auto embeds = [](const QString& text) { return text.count(QStringLiteral("\"insert\":{")); };
    const auto original = derivationOf(flow.flow, flow.parallelA);
    // Guards the comparison below: with no embeds in the sample, equal counts would prove nothing.
    ASSERT_GT(embeds(original), 0);
    EXPECT_EQ(embeds(typed), embeds(original));
    EXPECT_EQ(page->card(), card);  // typing never rebuilds the card
    // Text edits are not entered in the controller's undo history, which holds structural steps.
    // The field keeps its own history for text.
    EXPECT_FALSE(page->controller().canUndo());
}

// An insert is one entry in the structural history: undo brings the segment count from n+1 back to
// n, and redo with Shift returns it to n+1.
TEST_F(FlowEditorPageTest, TheToolbarInsertsAndCtrlZOutsideAFieldUndoesTheStructure) {
    open(flow.parallelA);
    ASSERT_TRUE(toolbar());
    ASSERT_TRUE(toolbar()->addParallelButton());
    const auto before = page->controller().flow()->segments().size();
    toolbar()->insert(false, true);
    settle();
    EXPECT_EQ(page->controller().flow()->segments().size(), before + 1);
    // Asserted again because the insert changed the flow and the canvas may have built a new
    // toolbar row since the first check.
    ASSERT_TRUE(toolbar());
    EXPECT_TRUE(toolbar()->undoButton()->isEnabled());
    // Focus has to be on the page itself. With a text field focused, the same keys would belong to
    // that field's own text history.
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(page->controller().flow()->segments().size(), before);
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(page->controller().flow()->segments().size(), before + 1);
}

// A focused line edit normally takes Ctrl+Z for itself, even when it has nothing to undo. The page
// has to let the key through to the structure while the field is empty, and leave it to the field
// once there is text.
TEST_F(FlowEditorPageTest, CtrlZInTheOverlaysEmptyQuickAddFieldUndoesTheStructure) {
    open(flow.parallelA);
    ASSERT_TRUE(toolbar());
    const auto before = page->controller().flow()->segments().size();
    toolbar()->insert(false, false);
    settle();
    ASSERT_EQ(page->controller().flow()->segments().size(), before + 1);
    // The author panel's quick add takes the focus, as after the delete
    // dialog closed over it.
    page->clueOverlay()->expand();
    settle();
    // Takes the first line edit found inside the overlay, so another line edit placed ahead of the
    // quick add field would change what this test types into.
    auto* quickAdd = page->clueOverlay()->findChild<QLineEdit*>();
    ASSERT_TRUE(quickAdd);
    quickAdd->setFocus();
    QTest::keyClick(quickAdd, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(page->controller().flow()->segments().size(), before);
    // Redo follows the same rule as undo: the field is still empty, so the key reaches the
    // structure.
    QTest::keyClick(quickAdd, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(page->controller().flow()->segments().size(), before + 1);
    // With text of its own the field undoes that, not the structure.
    QTest::keyClicks(quickAdd, QStringLiteral("ab"));
    QTest::keyClick(quickAdd, Qt::Key_Z, Qt::ControlModifier);
    settle();
    // Compares against the full text instead of an empty one, because how many typed characters a
    // single undo takes back is up to the line edit.
    EXPECT_NE(quickAdd->text(), QStringLiteral("ab"));
    EXPECT_EQ(page->controller().flow()->segments().size(), before + 1);
}

// The insert at the start puts an entry into the structural history on purpose. If Ctrl+Z in the
// field went to the wrong history, the segment count would drop and canUndo would turn false.
TEST_F(FlowEditorPageTest, CtrlZInsideAFocusedFieldUndoesItsTextNotTheStructure) {
    open(flow.parallelA);
    ASSERT_TRUE(toolbar());
    toolbar()->insert(false, false);
    settle();
    const auto segments = page->controller().flow()->segments().size();
    auto* field = page->card()->field(SegmentField::derivation);
    ASSERT_TRUE(field);
    field->editor()->setFocus();
    QTest::keyClicks(field->editor(), QStringLiteral("ab"));
    settle();
    const auto typed = field->editor()->toPlainText();
    ASSERT_TRUE(typed.contains(QStringLiteral("ab")));
    QTest::keyClick(field->editor(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_NE(field->editor()->toPlainText(), typed);
    EXPECT_EQ(page->controller().flow()->segments().size(), segments);
    EXPECT_TRUE(page->controller().canUndo());
}

// The page works with no clue tools registered: the stem segment then gets a plain card without a
// narrative field, and the overlay receives neither an edit nor a delete callback.
TEST_F(FlowEditorPageTest, WithoutTheClueToolsTheStemShowsItsHeaderAndTheOverlayOnlyTraces) {
    // Replaces the registration made in SetUp, and has to happen before open() for the page to be
    // built without the tools.
    solution_flow::clues::registerFlowClueTools({});
    open(flow.stemSegment);
    EXPECT_FALSE(page->stemEditor());
    ASSERT_TRUE(page->card()) << "the stem segment's card header";
    EXPECT_EQ(page->card()->segmentId(), flow.stemSegment);
    EXPECT_FALSE(page->card()->field(SegmentField::narrative));
    EXPECT_FALSE(page->clueOverlay()->inputs().onEditClue);
    EXPECT_FALSE(page->clueOverlay()->inputs().onDeleteClue);
    // The installation does not alter the page that is already open as far as this test goes; a
    // new page is opened to see the tools take effect.
    solution_flow::clues::installFlowClueTools();
    open(flow.stemSegment);
    ASSERT_TRUE(page->stemEditor());
    EXPECT_TRUE(page->clueOverlay()->inputs().onEditClue);
    EXPECT_TRUE(page->clueOverlay()->inputs().onDeleteClue);
}

// Follows an empty clue through three places that must agree: the ledger gains an entry, the
// field's document gains an embed, and one undo removes both together.
TEST_F(FlowEditorPageTest, AnEmptyClueGoesInAtTheRememberedCaretAndOneUndoTakesItOut) {
    open(flow.parallelA);
    auto* field = page->card()->field(SegmentField::derivation);
    ASSERT_TRUE(field);
    field->editor()->setFocus();
    settle();
    // The field's toolbar carries the clue row with its editing context.
    ASSERT_TRUE(field->toolbar());
    auto* insertEmpty = field->toolbar()->findChild<QWidget*>(QStringLiteral("proposition-toolbar-insert-empty"));
    ASSERT_TRUE(insertEmpty);
    EXPECT_TRUE(insertEmpty->isEnabled());
    const auto key = page->card()->fieldKey(SegmentField::derivation);
    // Reads the controller's current flow on each call, because the fixture's `flow` is not
    // changed by edits on the page.
    const auto ledgerSize = [this] { return solution_flow::model::ledgerOf(*page->controller().flow()).size(); };
    const auto before = ledgerSize();
    const auto embedsIn = [](const platform::richtext::Delta& document) {
        return solution_flow::model::propositionIdsInDocument(document).size();
    };
    const auto embedsBefore = embedsIn(field->controller()->document());
    // Position 2 is remembered and the live selection is then moved to 0. The two differ on
    // purpose: had the insertion followed the live selection, the embed would stand at 0 and the
    // check at position 2 would show it.
    field->controller()->updateSelection(platform::richtext::Selection::collapsed(2));
    page->clueTools().rememberCaret(key, false);
    field->controller()->updateSelection(platform::richtext::Selection::collapsed(0));
    QTest::mouseClick(insertEmpty, Qt::LeftButton);
    settle();
    ASSERT_EQ(ledgerSize(), before + 1);
    const auto created = solution_flow::model::ledgerOf(*page->controller().flow()).back();
    EXPECT_EQ(embedsIn(field->controller()->document()), embedsBefore + 1);
    // The card went in at the remembered caret, not at the one moved since.
    const auto op = field->controller()->document().opAt(2);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->op->isText());
    // The pending insertion must be cleared once the card is in, or a later rebuild could try to
    // place the same clue again.
    EXPECT_FALSE(page->clueTools().pendingClueInsertion());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    render(*page->card(), QStringLiteral("flow-editor-empty-clue-card-light"));
    ASSERT_TRUE(page->controller().canUndo());
    page->setFocus();
    page->controller().undo();
    settle();
    EXPECT_EQ(ledgerSize(), before);
    // The field is fetched anew since undo may have rebuilt the card, which would leave the
    // earlier `field` pointer dangling.
    ASSERT_TRUE(page->card()->field(SegmentField::derivation));
    // The ids taken from a document are compared in lower case, so the created id is lowered
    // before the lookup.
    EXPECT_FALSE(solution_flow::model::propositionIdsInDocument(
                     page->card()->field(SegmentField::derivation)->controller()->document())
                     .contains(created->id().toString().toLower()));
    // TearDown resets the canvas toolbar and the clue tools but does not name this factory, so the
    // test empties it here.
    content::toolbar::registerClueRowFactory({});
}

// An insertion is tied to the field that has the editing position. The first half asks for the
// derivation while the output has the focus and is refused; the second repeats the request after
// going back and succeeds.
TEST_F(FlowEditorPageTest, AClueAimedAtAFieldTheAuthorHasLeftIsRefusedAndItsTokenMovesOn) {
    open(flow.parallelA);
    auto* derivation = page->card()->field(SegmentField::derivation);
    auto* output = page->card()->field(SegmentField::output);
    ASSERT_TRUE(derivation && output);
    const auto derivationKey = page->card()->fieldKey(SegmentField::derivation);
    const auto ledger = solution_flow::model::ledgerOf(*page->controller().flow());
    ASSERT_FALSE(ledger.empty());
    const auto clue = ledger.front();
    // Encoding the whole document as JSON makes the "unchanged" check exact: text, embeds and
    // attributes are all compared, not just the visible characters.
    const auto documentText = [](node_editor::body::BodyRichField* field) {
        return platform::json::encode(field->controller()->document().toJson());
    };
    const auto toasts = [this] { return int(toaster->toasts().size()); };

    // The caret is taken in the derivation, then the author moves to the output.
    derivation->editor()->setFocus();
    settle();
    derivation->controller()->updateSelection(platform::richtext::Selection::collapsed(1));
    page->clueTools().rememberCaret(derivationKey, false);
    output->editor()->setFocus();
    settle();
    const auto before = documentText(derivation);
    // Read just before the refused request, so the difference afterwards comes from that request
    // alone.
    const int token = page->clueTools().insertionToken();
    page->clueTools().insertExisting(flow.parallelA, derivationKey, clue);
    settle();
    EXPECT_EQ(documentText(derivation), before);
    ASSERT_EQ(toasts(), 1);
    EXPECT_EQ(toaster->toasts().back()->toast().title, QStringLiteral("无法插入线索"));
    EXPECT_EQ(toaster->toasts().back()->toast().description,
              QStringLiteral("正文编辑位置已变化，请先在正文中点选插入位置。"));
    // The refused request's token is spent: a later step of it sees a new one.
    EXPECT_EQ(page->clueTools().insertionToken(), token + 2);

    // Back in the derivation the same clue goes in at the remembered caret,
    // and the memory moves after the card.
    derivation->editor()->setFocus();
    settle();
    derivation->controller()->updateSelection(platform::richtext::Selection::collapsed(1));
    page->clueTools().rememberCaret(derivationKey, false);
    page->clueTools().insertExisting(flow.parallelA, derivationKey, clue);
    settle();
    // Still the single toast from the refusal, so the accepted insertion reported no error.
    EXPECT_EQ(toasts(), 1);
    const auto op = derivation->controller()->document().opAt(1);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->op->isText());
    // An embed has length 1 in the document, so a card placed at 1 moves the remembered caret to
    // 2. A further insertion would then follow this card instead of landing in front of it.
    EXPECT_EQ(page->clueTools().rememberedCaret(derivationKey), platform::richtext::Selection::collapsed(2));
}

// Walks the stem's draft from selection to clue. Extraction only fills the page's pending draft;
// confirming creates the ledger entry in one undoable step, and cancelling clears the draft and
// leaves the ledger alone.
TEST_F(FlowEditorPageTest, AStemSelectionBecomesAClueOnlyOnceItsDraftIsConfirmedAndOneUndoTakesItBack) {
    const QString stem = QStringLiteral(R"([{"insert":"一质量为 2 kg 的物体，已知 "},{"insert":{"math":"f=\\mu N"}},{"insert":"，求加速度。\n"}])");
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        const auto theme = brightness == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
        useTheme(brightness);
        open(flow.stemSegment, {1100, 800}, stem);
        auto* editor = page->stemEditor();
        ASSERT_TRUE(editor);
        // The button exists as soon as the stem has text, but is disabled while nothing is
        // selected. A stem without text has no button at all, as the end of this test checks.
        ASSERT_TRUE(editor->extractButton());
        EXPECT_FALSE(editor->extractButton()->isEnabled()) << "no selection yet";
        EXPECT_EQ(editor->explanationKey(), QStringLiteral("stem:") + flow.stemSegment.toString() + QStringLiteral(":explanation"));
        const auto ledger = [this] { return solution_flow::model::ledgerOf(*page->controller().flow()); };
        const auto before = ledger().size();
        // Select "2 kg 的物体，已知 " and the formula after it.
        editor->stemController()->updateSelection({4, 18});
        settle();
        EXPECT_TRUE(editor->extractButton()->isEnabled());
        // Widgets released with deleteLater may still be children of the page. Running the
        // deferred deletions first keeps them out of the rendered picture; the same call stands
        // before the other renders for this reason.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        render(*page, QStringLiteral("stem-editor-selection-") + theme);
        QTest::mouseClick(editor->extractButton(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(page->pendingStemDraft());
        // The draft is plain text, so the selected formula is carried in it as a marker and not as
        // an embed.
        EXPECT_TRUE(page->pendingStemDraft()->contains(QStringLiteral("[[math:"))) << page->pendingStemDraft()->toStdString();
        EXPECT_EQ(ledger().size(), before) << "a draft is no clue yet";
        auto* draft = page->stemEditor()->draftCard();
        ASSERT_TRUE(draft);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        render(*page, QStringLiteral("stem-editor-draft-") + theme);
        // The blanks at both ends check that confirming trims the text; the single spaces inside
        // must survive.
        draft->field()->setText(QStringLiteral("  物体质量 2 kg  "));
        QTest::mouseClick(draft->confirmButton(), Qt::LeftButton);
        settle();
        EXPECT_FALSE(page->pendingStemDraft());
        ASSERT_EQ(ledger().size(), before + 1);
        const auto created = ledger().back();
        EXPECT_EQ(created->text(), QStringLiteral("物体质量 2 kg"));
        ASSERT_TRUE(page->stemEditor());
        // The editor lists the new clue under a name built from its id, which shows that the
        // rebuilt stem editor has picked up the ledger change.
        EXPECT_TRUE(page->stemEditor()->findChild<QWidget*>(QStringLiteral("stem-proposition-editor-") + created->id().toString()));
        page->controller().undo();
        settle();
        EXPECT_EQ(ledger().size(), before);
        // A cancelled draft creates nothing.
        ASSERT_TRUE(page->stemEditor());
        // The undo above leaves a page without a pending draft, so a second extraction can start
        // from a fresh selection of the first three characters.
        page->stemEditor()->stemController()->updateSelection({0, 3});
        settle();
        QTest::mouseClick(page->stemEditor()->extractButton(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(page->stemEditor()->draftCard());
        QTest::mouseClick(page->stemEditor()->draftCard()->cancelButton(), Qt::LeftButton);
        settle();
        EXPECT_FALSE(page->pendingStemDraft());
        EXPECT_EQ(ledger().size(), before);
        page->stemEditor()->explanation()->editor()->setFocus();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        render(*page, QStringLiteral("stem-editor-explanation-focused-") + theme);
    }
    // An empty stem shows its note and no extract button.
    open(flow.stemSegment, {1100, 800});
    // The stem argument was left out of open(), so the page got an empty delta.
    ASSERT_TRUE(page->stemEditor());
    EXPECT_FALSE(page->stemEditor()->extractButton());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    render(*page, QStringLiteral("stem-editor-empty-stem-light"));
}

// The offset is the item's top less the alignment's share of the free room, then held between 0
// and the furthest scroll position. With top 1000, height 100, view 600 and alignment 0.08 the
// free room is 500, its share 40 and the result 960.
TEST(PaneReveal, TheOffsetLeavesTheAlignmentsShareOfTheRoomAboveTheItem) {
    EXPECT_EQ(paneRevealOffset(1000, 100, 600, 0.08, 5000), 960);
    // 20 less 40 would be -20, so the lower bound takes over.
    EXPECT_EQ(paneRevealOffset(20, 100, 600, 0.08, 5000), 0) << "never above the top";
    // 4900 less 40 is 4860, which the limit of 4000 cuts down.
    EXPECT_EQ(paneRevealOffset(4900, 100, 600, 0.08, 4000), 4000) << "never past the end";
    // A negative limit must not win over the lower bound: the offset would be 1000, is capped to
    // -3 and still comes out as 0.
    EXPECT_EQ(paneRevealOffset(1000, 100, 600, 0.0, -3), 0);
}

// Uses a stem that cannot fit in the pane, so the draft card and later the clue list start outside
// the view. Both checks would pass without any scrolling if the stem were short.
TEST_F(FlowEditorPageTest, ADraftBelowATallStemAndTheClueItBecomesAreScrolledIntoView) {
    QString ops = QStringLiteral(R"({"insert":"已知条件较多的题干。\n"})");
    // Every further entry starts with its own comma, so the list can be wrapped in brackets
    // without a trailing comma. The first line plus 60 more make 61 lines.
    for (int i = 0; i < 60; ++i) ops += QStringLiteral(R"(,{"insert":"第 %1 行：补充说明。\n"})").arg(i + 1);
    open(flow.stemSegment, {1100, 600}, u'[' + ops + u']');
    auto* editor = page->stemEditor();
    ASSERT_TRUE(editor);
    editor->stemController()->updateSelection({0, 6});
    settle();
    QTest::mouseClick(editor->extractButton(), Qt::LeftButton);
    // Longer than the usual wait, since the scrolling follows the layout of the new card and needs
    // further frames to arrive.
    settle(24);
    auto* pane = page->findChild<QScrollArea*>(QStringLiteral("flow-editor-pane"));
    ASSERT_TRUE(pane);
    // Maps the widget into viewport coordinates and asks for full containment, so a card that is
    // cut off at an edge counts as not shown.
    const auto shown = [pane](QWidget* widget) {
        const QRect inViewport(widget->mapTo(pane->viewport(), QPoint(0, 0)), widget->size());
        return pane->viewport()->rect().contains(inViewport);
    };
    ASSERT_TRUE(page->stemEditor()->draftCard());
    // Proves that the pane really scrolled, which separates a reveal from a card that was visible
    // from the start.
    EXPECT_GT(pane->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(shown(page->stemEditor()->draftCard())) << pane->verticalScrollBar()->value();
    QTest::mouseClick(page->stemEditor()->draftCard()->confirmButton(), Qt::LeftButton);
    settle(24);
    auto* list = page->stemEditor()->findChild<QWidget*>(QStringLiteral("stem-proposition-list"));
    ASSERT_TRUE(list);
    const int top = list->mapTo(pane->viewport(), QPoint(0, 0)).y();
    EXPECT_GE(top, 0);
    // The list may be taller than the view, so its top edge is checked instead of full
    // containment. It has to lie within the upper quarter of the viewport.
    EXPECT_LT(top, pane->viewport()->height() / 4) << "the clue list near the top";
}

// Stored drafts keep formulas percent-encoded inside the marker, while the author sees plain
// LaTeX. For example `F%3Dma` is shown as `F=ma` and goes back to the same stored text.
TEST(StemDraftText, FormulaMarkersReadAsLatexAndGoBackEncoded) {
    using solution_flow::segments::readableStemDraftText;
    using solution_flow::segments::storedStemDraftText;
    struct Case {
        QString stored, shown;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("已知 [[math:F%3Dma]]，且 [[math:f%3D%5Cmu%20N]]"), QStringLiteral("已知 [[math:F=ma]]，且 [[math:f=\\mu N]]")},
        {QStringLiteral("[[math:%5Csqrt%5B3%5D%7Bx%7D]]"), QStringLiteral("[[math:\\sqrt[3]{x}]]")},
        {QStringLiteral("没有公式的草稿"), QStringLiteral("没有公式的草稿")},
        // LaTeX holding "]]" would end the marker early: it stays encoded.
        {QStringLiteral("[[math:a%5B%5Bb%5D%5D]]"), QStringLiteral("[[math:a%5B%5Bb%5D%5D]]")},
    };
    // Runs every pair in both directions, so showing a draft and storing it again without an edit
    // leaves it unchanged. Text without a marker passes through as it is, and so does a marker
    // whose decoded form would contain its own closing brackets.
    for (const auto& c : cases) {
        EXPECT_EQ(readableStemDraftText(c.stored), c.shown) << c.stored.toStdString();
        EXPECT_EQ(storedStemDraftText(c.shown), c.stored) << c.shown.toStdString();
    }
    // What the author types in readable form is encoded too.
    EXPECT_EQ(storedStemDraftText(QStringLiteral("[[math:x^2]] 与 [[math:y%5E2]]")),
              QStringLiteral("[[math:x%5E2]] 与 [[math:y%5E2]]"));
}

// The marker is a form for the draft only. When the draft is confirmed, the clue's content must
// hold a real formula again.
TEST_F(FlowEditorPageTest, AStemDraftShowsItsFormulaAsLatexAndTheConfirmedClueHoldsTheFormula) {
    const QString stem = QStringLiteral(R"([{"insert":"已知 "},{"insert":{"math":"f=\\mu N"}},{"insert":"，求加速度。\n"}])");
    open(flow.stemSegment, {1100, 800}, stem);
    auto* editor = page->stemEditor();
    ASSERT_TRUE(editor);
    // The text run has three characters, 0 to 2, and the formula sits at 3, so 0 to 4 takes in
    // both.
    editor->stemController()->updateSelection({0, 4});
    settle();
    QTest::mouseClick(editor->extractButton(), Qt::LeftButton);
    settle();
    auto* draft = page->stemEditor()->draftCard();
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->field()->text(), QStringLiteral("已知 [[math:f=\\mu N]]"));
    QTest::mouseClick(draft->confirmButton(), Qt::LeftButton);
    settle();
    const auto created = solution_flow::model::ledgerOf(*page->controller().flow()).back();
    ASSERT_TRUE(created->contentDelta());
    const auto ops = platform::json::parse(created->contentDelta()->toStdString());
    bool formula = false;
    // Accepts the content as a bare array of operations or as an object with them under `ops`, so
    // the test does not depend on which of the two is written.
    for (const auto& op : ops.is_array() ? ops : ops["ops"]) {
        const auto text = QString::fromStdString(platform::json::encode(op));
        // Looks for `mu N` without its backslash because JSON encoding doubles backslashes. The
        // second condition rules out a marker that was merely stored as text.
        if (text.contains(QStringLiteral("mu N")) && !text.contains(QStringLiteral("[[math:"))) formula = true;
    }
    EXPECT_TRUE(formula) << created->contentDelta()->toStdString();
}

// Escape closes one layer at a time: the first press shuts the open menu, and the second leaves
// the page after committing.
TEST_F(FlowEditorPageTest, BackCommitsAndLeavesWithChanged) {
    open(flow.parallelA);
    // An open segment-type menu takes the first Escape; the page stays.
    toolbar()->insertNextButton()->click();
    settle();
    ASSERT_TRUE(toolbar()->insertNextButton()->isPopoverOpen());
    // Sends the key to the page and not to the popover, so it is the page that has to notice the
    // open menu and hold back from leaving.
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(left);
    EXPECT_FALSE(toolbar()->insertNextButton()->isPopoverOpen());
    QTest::keyClick(page, Qt::Key_Escape);
    settle();
    ASSERT_TRUE(left);
    // Nothing was inserted or typed in this test, yet the result is expected to say changed, and
    // the commit callback must have received a flow.
    EXPECT_EQ(*left, (SolutionFlowEditorResult{.changed = true, .discarded = false}));
    EXPECT_TRUE(committed);
}

}  // namespace

namespace {

// Goes through both confirmations on one page per theme: the delete dialog is accepted and costs
// one segment, and the discard dialog is declined and leaves the page open.
TEST_F(FlowEditorPageTest, TheDeleteAndDiscardConfirmationsRenderAndAnswer) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        useTheme(brightness);
        reported.clear();
        open(flow.parallelA);
        const auto before = page->controller().flow()->segments().size();
        auto* remove = page->card()->deleteButton();
        ASSERT_TRUE(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        settle();
        // Searched from the window because the dialog opens over the overlay host around the page
        // and is not a descendant of the page.
        auto* dialog = page->window()->findChild<platform::ui::Dialog*>(QStringLiteral("segment-delete-dialog"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("确认删除环节"));
        const auto theme = brightness == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        render(*page, QStringLiteral("flow-editor-delete-dialog-") + theme);
        // Buttons are picked by their visible label, so a changed wording would leave the dialog
        // unanswered and show up as a wrong segment count.
        for (auto* action : dialog->actions())
            if (auto* button = qobject_cast<platform::ui::Button*>(action); button && button->text() == QStringLiteral("删除"))
                QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_EQ(page->controller().flow()->segments().size(), before - 1);

        QTest::mouseClick(page->discardButton(), Qt::LeftButton);
        settle();
        auto* discard = page->window()->findChild<platform::ui::Dialog*>(QStringLiteral("flow-discard-dialog"));
        ASSERT_TRUE(discard);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        render(*page, QStringLiteral("flow-editor-discard-dialog-") + theme);
        for (auto* action : discard->actions())
            if (auto* button = qobject_cast<platform::ui::Button*>(action); button && button->text() == QStringLiteral("继续编辑"))
                QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_FALSE(left);  // "继续编辑" keeps the page
    }
}

}  // namespace

// The issues button and the jumps it makes, over a small flow whose second
// step cites a clue (`brokenStep` takes its introduction away, which makes
// the citation a must-fix item).
class FlowEditorIssuesTest : public FlowEditorPageTest {
protected:
    // Must run after the base SetUp and before any open(), since open() reads `flow.flow`. Only
    // that member is swapped; the other ids in `flow` still belong to the sample flow, so tests
    // here start from `stem` or `step`.
    void SetUp() override {
        FlowEditorPageTest::SetUp();
        flow.flow = testing_support::buildWarningFlow(QStringLiteral("content-1"));
        stem = flow.flow->segments()[0]->id();
        step = flow.flow->segments()[1]->id();
    }
    // Works on a copy of the segment list and returns a new flow, leaving `flow.flow` intact so
    // that a test can switch between the broken and the mended state. The list passed is present
    // but empty, which replaces the old introductions.
    [[nodiscard]] FlowPtr brokenStep() const {
        auto segments = flow.flow->segments();
        segments[1] = segments[1]->copyWith({.propositionIds = std::vector<Uuid>{}});
        return flow.flow->copyWith({.segments = segments});
    }
    // Null while there is no toolbar, so that a test can assert the button in one expression.
    [[nodiscard]] SolutionFlowIssuesButton* issues() const { return toolbar() ? toolbar()->issuesButton() : nullptr; }
    // The row of the open list.
    [[nodiscard]] static QWidget* row(const QString& key) {
        // Searches the widgets of the whole application because the list opens in a popover
        // outside the toolbar. The visibility check passes over rows of a list that is closed but
        // not yet deleted.
        for (auto* widget : QApplication::allWidgets())
            if (widget->objectName() == key && widget->isVisible()) return widget;
        return nullptr;
    }
    // At most one mark is expected on a page; null means that nothing is flashing.
    [[nodiscard]] FlashMark* flashMark() const { return page->findChild<FlashMark*>(); }
    Uuid stem;
    Uuid step;
};

// The list opens by itself the first time a must-fix item appears, and after it has been dismissed
// a second appearance only changes the count.
TEST_F(FlowEditorIssuesTest, TheButtonCountsWhatWaitsAndOpensItsListByItselfOnlyForTheFirstMustFixItem) {
    open(stem);
    ASSERT_TRUE(issues() && issues()->button());
    // The clue that no step places and the step's missing claim; nothing
    // that must be fixed.
    EXPECT_EQ(issues()->button()->accessibleName(), QStringLiteral("待处理告警，2 项"));
    EXPECT_FALSE(issues()->isListShown());
    // Sets the flow through the controller to imitate an edit that breaks the citation while the
    // page is open. The count goes from 2 to 3, and the new item stands first in the strict rows.
    page->controller().setFlow(brokenStep());
    settle();
    EXPECT_EQ(issues()->button()->accessibleName(), QStringLiteral("待处理告警，3 项"));
    EXPECT_TRUE(issues()->isListShown());
    ASSERT_TRUE(row(QStringLiteral("issues-popover-strict-0")));
    EXPECT_TRUE(row(QStringLiteral("issues-popover-warning-0")));
    // Closes the list that opened by itself, so the later check can tell whether it opened a
    // second time.
    issues()->toggle();
    settle();
    // Mended and broken again: the author opens it now.
    page->controller().setFlow(flow.flow);
    settle();
    page->controller().setFlow(brokenStep());
    settle();
    EXPECT_FALSE(issues()->isListShown());
}

// Builds the button directly, several times over one shared memory, the way a toolbar that is
// rebuilt replaces its button. The memory carries "already opened" from one instance to the next
// and starts over once a button is built with nothing waiting.
TEST_F(FlowEditorPageTest, AnIssuesButtonAfterNothingWaitedOpensByItselfAgainAndAGoneOneNever) {
    const PropositionReferenceIssue mustFix{.message = QStringLiteral("第1步：正文引用了未引入此环节的线索")};
    const auto memory = std::make_shared<solution_flow::canvas::FlowIssuesButtonMemory>();
    const auto build = [&](bool broken, bool pending) {
        FlowIssuesInputs inputs{.memory = memory};
        if (broken) inputs.mustFix = {mustFix};
        inputs.stemHeadMigrationPending = pending;
        return std::make_unique<SolutionFlowIssuesButton>(inputs);
    };
    // The opening is put off to the end of the frame, so the callbacks must run before the list's
    // state is read.
    const auto opensByItself = [](SolutionFlowIssuesButton& button) {
        platform::async::runPostFrameCallbacks();
        return button.isListShown();
    };
    {
        auto first = build(true, false);
        EXPECT_TRUE(opensByItself(*first));
        // Closes the list while its button still exists; the button is destroyed at the end of
        // this block.
        first->toggle();
    }
    {
        auto mended = build(false, true);  // the stem notice alone: still a button
        ASSERT_TRUE(mended->button());
    }
    // The temporary lives until the end of the statement, so the callbacks run while the button
    // exists. It stays closed because the stem notice kept something waiting in between.
    EXPECT_FALSE(opensByItself(*build(true, false)));
    {
        auto nothing = build(false, false);
        // With nothing waiting there is no inner button and the widget has no size, so it takes no
        // room in the toolbar. This is the state that lets the next broken flow open its list
        // again.
        EXPECT_FALSE(nothing->button());
        EXPECT_EQ(nothing->size(), QSize(0, 0));
    }
    EXPECT_TRUE(opensByItself(*build(true, false)));
    // Gone before the end of its frame: nothing opens.
    build(false, false);
    // The button is destroyed with its opening still queued. The callbacks that follow must cope
    // with its absence; there is no expectation here, as getting through the call is the test.
    build(true, false).reset();
    platform::async::runPostFrameCallbacks();
}

// Clicking the row selects the step that holds the citation, closes the list and marks the field
// in question. The mark has to enclose the derivation's editor without reaching the output field,
// which tells a field flash from a flash of the whole card.
TEST_F(FlowEditorIssuesTest, AMustFixRowSelectsItsStepAndFlashesTheFieldForTwoSecondsInBothThemes) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        useTheme(brightness);
        open(stem);
        page->controller().setFlow(brokenStep());
        settle();
        ASSERT_TRUE(issues() && issues()->isListShown());
        auto* strict = row(QStringLiteral("issues-popover-strict-0"));
        ASSERT_TRUE(strict);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        render(*page, QStringLiteral("flow-editor-issues-list-%1").arg(brightness == Brightness::light ? "light" : "dark"));
        QTest::mouseClick(strict, Qt::LeftButton, {}, strict->rect().center());
        // Only a few frames, because the flash has to be still running for the checks below.
        settle(3);
        EXPECT_EQ(page->controller().selectedSegmentId(), step);
        ASSERT_TRUE(page->flashes().field());
        EXPECT_EQ(page->flashes().field()->group, QStringLiteral("derivation"));
        auto* mark = flashMark();
        ASSERT_TRUE(mark);
        EXPECT_TRUE(mark->target()->isAncestorOf(page->card()->field(SegmentField::derivation)->editor()));
        EXPECT_FALSE(mark->target()->isAncestorOf(page->card()->field(SegmentField::output)));
        EXPECT_FALSE(issues()->isListShown());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        render(*page, QStringLiteral("flow-editor-field-flash-%1").arg(brightness == Brightness::light ? "light" : "dark"));
        // Moves the fixture's clock by the full flash time instead of waiting for it, after which
        // both the state and the mark widget must be gone.
        clock.advance(2s);
        settle(2);
        EXPECT_FALSE(page->flashes().field());
        EXPECT_FALSE(flashMark());
    }
}

// A flow without edges offers a migration row in the list. Running it connects the steps without
// adding to the undo history, so an author cannot undo back into the unconnected form.
TEST_F(FlowEditorIssuesTest, TheWarningRowOpensTheClueAndTheMigrationConnectsTheStepsWithoutAnUndo) {
    // The flow is made edgeless before open(), so the page meets it as loaded data and not as an
    // edit.
    auto legacy = flow.flow->copyWith({.edges = std::vector<models::Ptr<models::SolutionSegmentEdge>>{}});
    flow.flow = legacy;
    open(step);
    ASSERT_TRUE(issues());
    issues()->toggle();
    settle();
    auto* migrate = row(QStringLiteral("issues-popover-legacy"));
    ASSERT_TRUE(migrate);
    QTest::mouseClick(migrate, Qt::LeftButton, {}, migrate->rect().center());
    settle();
    EXPECT_EQ(page->controller().flow()->edges().size(), 1u);
    EXPECT_FALSE(page->controller().canUndo());
    ASSERT_TRUE(issues());
    // What is left is the connected flow's two warnings.
    EXPECT_EQ(issues()->button()->accessibleName(), QStringLiteral("待处理告警，2 项"));
    // The migration replaced the flow, so the button is fetched again and its list opened anew
    // before the next row is looked up.
    issues()->toggle();
    settle();
    // The unplaced clue's warning points into the ledger: the overlay opens.
    auto* warning = row(QStringLiteral("issues-popover-warning-0"));
    ASSERT_TRUE(warning);
    QTest::mouseClick(warning, Qt::LeftButton, {}, warning->rect().center());
    settle();
    EXPECT_TRUE(page->clueOverlay()->isExpanded());
}

// Builds the page by hand because open() has no parameter for the field path. An empty path
// flashes the whole card, while `derivationDelta` flashes something inside it.
TEST_F(FlowEditorIssuesTest, OpeningOnAStepFlashesItsCardOrTheFieldItWasOpenedFor) {
    struct Case {
        QString path;
        bool wholeCard;
    };
    for (const auto& c : {Case{QString(), true}, Case{QStringLiteral("derivationDelta"), false}}) {
        SolutionFlowEditorPage::Inputs inputs{.flow = flow.flow,
                                              .scopeRefId = QStringLiteral("content-1"),
                                              .initialSegmentId = step,
                                              .initialFieldPath = c.path,
                                              .embedBuilders = paramsOf(*flow.flow).embedBuilders};
        auto* host = new platform::ui::OverlayHost();
        page = new SolutionFlowEditorPage(container, std::move(inputs));
        host->setChild(page);
        show(host);
        settle(2);
        auto* mark = flashMark();
        ASSERT_TRUE(mark) << c.path.toStdString();
        // Compares two truth values, so the field case also fails if the mark covers the whole
        // card.
        EXPECT_EQ(mark->target() == page->card(), c.wholeCard) << c.path.toStdString();
        clock.advance(2s);
        settle(2);
        EXPECT_FALSE(flashMark()) << c.path.toStdString();
    }
}

namespace {

using FlowInsertStepButtonTest = FlowEditorPageTest;

// The press rules of an insert button: nothing to insert after, nothing
// opens; without a guide a press toggles the popover; with one, a double
// click asks the guide once and never closes the popover; a completed guide
// leaves the help alone.
TEST_F(FlowInsertStepButtonTest, APressTogglesOrOpensThePopoverAndAsksTheGuideOnce) {
    const auto anchor = flow.parallelA;
    std::vector<std::tuple<Uuid, bool, bool>> inserts;
    const auto onInsert = [&](const Uuid& at, bool parallel, bool narrative) {
        inserts.emplace_back(at, parallel, narrative);
    };
    auto* row = show(new QWidget());
    // Without an anchor there is no place to insert at, so the button is disabled and builds no
    // panel.
    auto* idle = new InsertStepButton({.onInsert = onInsert, .label = QStringLiteral("插入下一步")}, row);
    EXPECT_FALSE(idle->isEnabled());
    EXPECT_FALSE(idle->panel());

    auto* plain = new InsertStepButton({.anchor = anchor, .onInsert = onInsert, .label = QStringLiteral("插入下一步")}, row);
    plain->show();
    plain->click();
    settle();
    EXPECT_TRUE(plain->isPopoverOpen());
    plain->click();
    settle();
    EXPECT_FALSE(plain->isPopoverOpen());

    int asked = 0;
    int shown = 0;
    // The guide takes 200 ms to answer, so the second click comes while the first question is
    // still open. That click must neither ask again nor toggle the popover shut.
    auto* guided = new InsertStepButton({.anchor = anchor,
                                         .parallel = true,
                                         .onInsert = onInsert,
                                         .label = QStringLiteral("添加并列环节"),
                                         .firstClickGuide = [&]() -> QCoro::Task<bool> {
                                             ++asked;
                                             co_await platform::async::sleepFor(std::chrono::milliseconds(200));
                                             // True for the first question and false for the
                                             // second. Only the true answer leads to onGuideShown,
                                             // so `shown` stays at 1 while `asked` reaches 2.
                                             co_return asked == 1;
                                         },
                                         .onGuideShown = [&] { ++shown; }},
                                        row);
    guided->show();
    guided->click();
    guided->click();
    // Enough frames for the guide's 200 ms to run out, so that its answer has been handled before
    // the counts are read.
    settle(20);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(guided->isPopoverOpen());
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(guided->guideActive());
    guided->click();
    settle(20);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(guided->isPopoverOpen());
    EXPECT_EQ(shown, 1);

    // The tuple joins three sources: the anchor and the parallel flag come from the button, and
    // the narrative flag from the entry that was clicked. Choosing an entry also closes the
    // popover.
    guided->panel()->narrativeEntry()->click();
    settle();
    EXPECT_FALSE(guided->isPopoverOpen());
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts.front(), std::make_tuple(anchor, true, true));
}

}  // namespace

namespace {

// A jump onto a clue flashes its row of the overlay for 2 s; a trace that
// stands inside another clue's content flashes that clue's row until the
// trace moves on.
TEST_F(FlowEditorPageTest, TheOverlaysClueRowFlashesForAJumpAndForATraceInsideAnotherClue) {
    open(flow.parallelA);
    const auto& ledger = *flow.flow->propositionLedger();
    ASSERT_GE(ledger.size(), 2u);
    const auto first = ledger[0]->id();
    const auto second = ledger[1]->id();
    // Searches again on each call, since the overlay may rebuild its rows when the flash changes.
    // A row that is absent or of another type gives null.
    const auto rowOf = [&](const Uuid& id) {
        return dynamic_cast<solution_flow::clues::ClueTapRow*>(
            page->clueOverlay()->findChild<QWidget*>(QStringLiteral("proposition-dialog-row-") + id.toString()));
    };
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        useTheme(brightness);
        open(flow.parallelA);
        ASSERT_TRUE(page->openPropositionOverlay(first));
        settle();
        ASSERT_TRUE(rowOf(first) && rowOf(second));
        EXPECT_TRUE(rowOf(first)->flashed());
        EXPECT_FALSE(rowOf(second)->flashed());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        render(*page, QStringLiteral("flow-editor-overlay-row-flash-%1").arg(brightness == Brightness::light ? "light" : "dark"));
        clock.advance(2s);
        settle(2);
        EXPECT_FALSE(page->flashes().proposition());
        EXPECT_FALSE(rowOf(first)->flashed());
    }

    // The list gives the places where the first clue occurs and the last argument picks the
    // current one. This place lies inside the second clue's content, so it is the second clue's
    // row that flashes and not the row of the traced clue.
    page->highlight()->setHighlight(first.toString(), {{.hostPropId = second}}, 0);
    settle(2);
    EXPECT_EQ(page->flashes().proposition(), second);
    EXPECT_TRUE(rowOf(second)->flashed());
    // The current place is now in a segment, so no clue hosts it and the trace takes back the
    // flash it had set.
    page->highlight()->setHighlight(first.toString(), {{.segId = flow.parallelA}}, 0);
    settle(2);
    EXPECT_FALSE(page->flashes().proposition());
    // A jump's own flash is not taken back by a trace elsewhere.
    ASSERT_TRUE(page->openPropositionOverlay(second));
    // Moves the trace to the second of two places, both in a segment. The flash on the second clue
    // was set by the jump, so the trace does not own it and has to leave it running.
    page->highlight()->setHighlight(first.toString(), {{.segId = flow.parallelA}, {.segId = flow.parallelA}}, 1);
    settle(2);
    EXPECT_EQ(page->flashes().proposition(), second);
}

}  // namespace

namespace {

// The warning of a clue that no step places names no clue in its path; its
// row still opens the overlay on that clue, scrolled into the list's view
// and flashed, however far down it stands.
TEST_F(FlowEditorIssuesTest, TheUnplacedCluesWarningOpensTheOverlayScrolledToThatClue) {
    // Sixty segments give a ledger long enough to overflow the overlay's list, which the scroll
    // check depends on.
    auto seeded = testing_support::buildSeededFlow({.segments = 60});
    auto ledger = *seeded->propositionLedger();
    ASSERT_GE(ledger.size(), 20u);
    // A clue of its own that nothing cites or links.
    const auto target = Uuid::v4();
    // Appended last, so its row starts well below the visible part. It has no linked segments and
    // a fresh id, which keeps the other content of the flow from counting as its placement.
    ledger.push_back(models::SolutionProposition::fromJson(platform::json::parse(
        QStringLiteral(R"({"id":"%1","text":"远处的未落点线索","linkedSegmentIds":[],"isUnplacedDraft":true})")
            .arg(target.toString())
            .toUtf8())));
    flow.flow = seeded->copyWith({.propositionLedger = ledger});
    open(flow.flow->segments().front()->id(), {1100, 700});
    ASSERT_TRUE(issues());
    // The list may have opened by itself if the seeded flow has a must-fix item, and a toggle
    // would then close it.
    if (!issues()->isListShown()) issues()->toggle();
    settle();
    QWidget* warning = nullptr;
    // The row's number depends on how many other warnings come before it, so rows are tried in
    // turn until one's tooltip carries the unplaced-clue message.
    for (int i = 0; i < 200 && !warning; ++i)
        if (auto* candidate = row(QStringLiteral("issues-popover-warning-%1").arg(i));
            candidate && candidate->toolTip().contains(QStringLiteral("尚未落点到任何环节")))
            warning = candidate;
    ASSERT_TRUE(warning);
    QTest::mouseClick(warning, Qt::LeftButton, {}, warning->rect().center());
    settle(30);
    ASSERT_TRUE(page->clueOverlay()->isExpanded());
    EXPECT_EQ(page->flashes().proposition(), target);
    auto* list = page->clueOverlay()->findChild<QScrollArea*>(QStringLiteral("proposition-picker-list"));
    ASSERT_TRUE(list);
    // Guards the last check: in a list that fits its view, the row would be visible without any
    // scrolling.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the list must be longer than its view";
    QWidget* shown = nullptr;
    // Several widgets may bear the same row name, for instance one left from an earlier build of
    // the list, so the one visible within the list is taken.
    for (auto* candidate : list->findChildren<QWidget*>(QStringLiteral("proposition-dialog-row-") + target.toString()))
        if (candidate->isVisibleTo(list)) shown = candidate;
    ASSERT_TRUE(shown);
    // The row has to lie completely within the viewport, so scrolling that stops with the row half
    // hidden still fails.
    const QRect inView(shown->mapTo(list->viewport(), QPoint(0, 0)), shown->size());
    EXPECT_TRUE(list->viewport()->rect().contains(inView))
        << "row at " << inView.y() << ".." << inView.bottom() << " of a view " << list->viewport()->height() << " high";
}

}  // namespace
