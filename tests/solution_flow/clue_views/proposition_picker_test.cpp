/*
 * Drives the clue widgets of the solution flow with simulated clicks, key presses and searches,
 * and compares the callbacks they fire, the sections they show and their object names with what
 * the sample flow should give. A fresh flow is built for each test and turned into an editing
 * context for one segment; that context and, where insertion matters, a rich text controller go
 * into the widget under test, which show() puts in a window. Results come back through lambdas
 * that write into local lists, so the order of the clicks decides what a list must hold. Widgets
 * are found by object names made of a fixed prefix and a clue id or section key, so renaming one
 * in the views breaks these lookups. Several tests also render their widget in the light and the
 * dark theme.
 */
#include "solution_flow/canvas_views/canvas_test_fixture.h"

#include "content/format/stored_documents.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/accordion.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "solution_flow/clues/install_solution_flow_views.h"
#include "solution_flow/clues/clue_row_widgets.h"
#include "solution_flow/clues/proposition_picker_view.h"
#include "solution_flow/clues/proposition_toolbar.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "solution_flow/model/solution_steps.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace canvas_testing {
namespace {

using namespace solution_flow::clues;
namespace model = solution_flow::model;
namespace rt = platform::richtext;
using model::FlowPtr;

// The showcase flow with an unplaced clue and a clue without any text.
struct PickerFlow {
    // Tests take segment and clue ids from here, but the content to show from flow below, because
    // the two extra clues are added to flow and not to shown.flow.
    testing_support::ShowcaseFlow shown;
    FlowPtr flow;
    protocol::Uuid unplaced;
    protocol::Uuid blank;
};

// Adds the two clues one after the other, each step taking the flow the previous one returned.
// Both additions are needed by the tests: one gives the "unplaced" section a row, the other gives
// the parallelA section a row that must ignore clicks.
PickerFlow pickerFlow() {
    PickerFlow out{.shown = testing_support::buildShowcaseFlow({.contentId = QStringLiteral("content-1")})};
    auto flow = model::addPropositionFromOverlay(out.shown.flow,
                                                 content::format::documentFromStoredText(QStringLiteral("未落点的线索")))
                    ->flow;
    // The id of the overlay's clue is not chosen here, so it is read back as the last ledger
    // entry. This has to happen before the blank clue is added, or back() could name that one
    // instead.
    out.unplaced = model::ledgerOf(*flow).back()->id();
    // For the blank clue the id is made first and handed in, so no lookup in the ledger is needed
    // afterwards.
    out.blank = protocol::Uuid::v4();
    flow = model::addPropositionToFlow(flow, content::format::emptyDocument(), out.shown.parallelA, out.blank);
    out.flow = flow;
    return out;
}

// Builds the context a field of the given segment would have, with no callbacks set. Tests add the
// callbacks they need, and some leave them out on purpose, since a missing onInsertEmpty is what
// keeps the insert button disabled.
std::shared_ptr<PropositionEditingContext> contextOf(const FlowPtr& flow, const protocol::Uuid& segmentId) {
    auto context = std::make_shared<PropositionEditingContext>();
    context->flow = flow;
    // The clue list is held beside the flow, not looked up through it, so a test can clear it and
    // get an empty picker while the flow still has its clues.
    context->propositions = model::ledgerOf(*flow);
    // An id that matches no segment leaves context->segment unset without any error, so callers
    // must pass an id that belongs to this flow.
    for (const auto& segment : flow->segments())
        if (segment->id() == segmentId) context->segment = segment;
    // The labels are keyed by the text form of the segment id, so a lookup has to convert its id
    // with toString() as well.
    for (const auto& [id, label] : model::solutionStepLabels(flow)) context->stepLabelsBySegmentId.insert(id.toString(), label);
    return context;
}

class PropositionPickerTest : public CanvasTest {
protected:
    // The model is installed here and not in SetUp, because the data member below is built when
    // the fixture is constructed. GoogleTest runs SetUpTestSuite first, then the constructor, then
    // SetUp, so by SetUp the flow already exists.
    static void SetUpTestSuite() { model::installSolutionFlowModel(); }
    void SetUp() override {
        CanvasTest::SetUp();
        installSolutionFlowViews();
    }
    // Shows a picker in the toolbar layout, with insertion and creation switched on. The
    // controller may be null: tests that look only at sections, search or focus pass nullptr. The
    // context and the controller are shared pointers, so a test can build several pickers over the
    // same ones.
    PropositionPicker* inlinePicker(std::shared_ptr<PropositionEditingContext> context,
                                    std::shared_ptr<rt::RichTextController> controller) {
        return show(new PropositionPicker({.context = std::move(context),
                                           .layout = PropositionPickerLayout::toolbarInline,
                                           .controller = std::move(controller),
                                           .insertEnabled = true,
                                           .canCreate = true}),
                    {520, 560});
    }
    static QStringList keysOf(const PropositionPicker& picker) {
        QStringList keys;
        for (const auto& section : picker.sections()) keys << section.key;
        return keys;
    }

    // GoogleTest constructs a new fixture for each test, so every test starts from its own flow
    // with new ids for the added clues, and edits to one test's context do not reach another.
    PickerFlow data = pickerFlow();
};

// Follows one inline picker from its section order through opening a closed section to inserting
// by click. The current segment is parallelA, so its section and the unplaced one are open from
// the start, while the stem's has to be opened by hand.
TEST_F(PropositionPickerTest, InlineSectionsFollowTheStepsWithTheUnplacedAfterThemAndMarkWhatTheFieldHolds) {
    const auto& shown = data.shown;
    auto context = contextOf(data.flow, shown.parallelA);
    std::vector<QString> inserted;
    // Records the ids in click order. The vector is compared as a whole at the end, so an extra or
    // repeated call would fail the test as much as a missing one.
    context->onInsertExisting = [&](const ClueRecord& clue) { inserted.push_back(clue->id().toString()); };
    // The field already holds the cited clue twice.
    auto cited = model::ledgerOf(*data.flow);
    model::PropositionPtr citedClue;
    for (const auto& clue : cited)
        if (clue->id() == shown.citedClue) citedClue = clue;
    auto controller = rt::RichTextController::create(content::format::emptyDocument());
    // Inserting the same clue twice sets up the duplicate case: the document then cites one id two
    // times, and the picker still has to show a single check mark for it.
    insertPropositionIntoController(*controller, citedClue);
    insertPropositionIntoController(*controller, citedClue);

    auto* picker = inlinePicker(context, controller);
    const auto keys = keysOf(*picker);
    ASSERT_GE(keys.size(), 2);
    EXPECT_TRUE(keys.front().startsWith(QStringLiteral("segment:"))) << keys.join(u' ').toStdString();
    EXPECT_TRUE(keys.contains(QStringLiteral("unplaced")));
    EXPECT_LT(keys.indexOf(QStringLiteral("segment:") + shown.stemSegment.toString()), keys.indexOf(QStringLiteral("unplaced")));
    EXPECT_EQ(picker->searchField()->objectName(), QStringLiteral("proposition-toolbar-search-field"));

    // The cited clue comes from the stem, whose section starts closed and
    // has built no rows yet; opened, it shows one check mark for the clue
    // inserted twice, on its row only.
    const QString citedChip = QStringLiteral("proposition-chip-") + shown.citedClue.toString();
    // This lookup has to come before the click on the header. It shows that rows of a closed
    // section are not merely hidden, since findChild would find a hidden widget too.
    EXPECT_FALSE(picker->findChild<QWidget*>(citedChip));
    auto* stemHeader = picker->findChild<QWidget*>(QStringLiteral("proposition-section-header-segment:") +
                                                   shown.stemSegment.toString());
    ASSERT_TRUE(stemHeader);
    QTest::mouseClick(stemHeader, Qt::LeftButton, {}, stemHeader->rect().center());
    auto* citedRow = picker->findChild<QWidget*>(citedChip);
    ASSERT_TRUE(citedRow);
    // The two counts work as a pair. One check mark in the whole picker and one inside the cited
    // row mean that it sits there and that no other row has any.
    EXPECT_EQ(picker->findChildren<QWidget*>(QStringLiteral("proposition-check")).size(), 1);
    EXPECT_EQ(citedRow->findChildren<QWidget*>(QStringLiteral("proposition-check")).size(), 1);

    // The unplaced clue carries its badge; the blank one does not react.
    auto* unplacedRow = picker->findChild<QWidget*>(QStringLiteral("proposition-chip-") + data.unplaced.toString());
    ASSERT_TRUE(unplacedRow);
    QStringList badges;
    // Badges are picked out by their class name. className() returns a plain char pointer, and
    // wrapping the other side in QByteArray makes this a comparison of the characters instead of
    // the addresses.
    for (auto* child : unplacedRow->findChildren<QWidget*>())
        if (child->metaObject()->className() == QByteArray("platform::ui::Badge")) badges << child->objectName();
    EXPECT_EQ(badges.size(), 1);
    auto* blankRow = picker->findChild<QWidget*>(QStringLiteral("proposition-chip-") + data.blank.toString());
    ASSERT_TRUE(blankRow);
    // The blank row is clicked first and the unplaced one second. Had the blank clue been
    // inserted, its id would stand in front in the list, so the one-element comparison below
    // covers both clicks.
    QTest::mouseClick(blankRow, Qt::LeftButton, {}, blankRow->rect().center());
    QTest::mouseClick(unplacedRow, Qt::LeftButton, {}, unplacedRow->rect().center());
    EXPECT_EQ(inserted, std::vector<QString>{data.unplaced.toString()});

    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        useTheme(brightness);
        // A new picker is built after each theme switch, over the same context and controller, so
        // both pictures show the check mark of the clue already in the field.
        auto* again = inlinePicker(context, controller);
        render(*again, QStringLiteral("proposition-picker-inline-") +
                            (brightness == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark")));
    }
}

// The open flags belong to the current segment and not to a picker object. The test therefore
// deletes and rebuilds pickers, first for the same segment, where the flags must hold, and then
// for another one, where they must be reset.
TEST_F(PropositionPickerTest, TheInlineSectionsKeepWhatTheAuthorOpenedAcrossRebuildsUntilTheSegmentChanges) {
    const auto& shown = data.shown;
    // Returns nullopt when no panel has the key. An empty optional equals neither true nor false,
    // so a section that is missing altogether fails the comparisons below instead of passing as
    // closed.
    const auto openOf = [](PropositionPicker& picker, const QString& key) {
        for (auto* panel : picker.panels())
            if (panel->group().key == key) return std::optional(panel->isOpen());
        return std::optional<bool>();
    };
    const QString stemKey = QStringLiteral("segment:") + shown.stemSegment.toString();
    const QString currentKey = QStringLiteral("segment:") + shown.parallelA.toString();
    // The flags live as long as the program: a picker of another segment
    // first, so that what earlier pickers opened does not count here.
    delete inlinePicker(contextOf(data.flow, shown.stemSegment), nullptr);
    auto* first = inlinePicker(contextOf(data.flow, shown.parallelA), nullptr);
    ASSERT_EQ(openOf(*first, stemKey), false) << "another step's section starts closed";
    ASSERT_EQ(openOf(*first, QStringLiteral("unplaced")), true);
    auto* header = first->findChild<QWidget*>(QStringLiteral("proposition-section-header-") + stemKey);
    ASSERT_TRUE(header);
    // One section is opened and another closed, so the rebuilt picker has to differ from the
    // defaults in both directions. Remembering just the opened sections would not be enough to
    // pass.
    QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
    auto* unplacedHeader = first->findChild<QWidget*>(QStringLiteral("proposition-section-header-unplaced"));
    ASSERT_TRUE(unplacedHeader);
    QTest::mouseClick(unplacedHeader, Qt::LeftButton, {}, unplacedHeader->rect().center());
    ASSERT_EQ(openOf(*first, stemKey), true);
    // The picker is deleted before its successor is built, so the state found afterwards cannot
    // have been read from a widget that is still alive.
    delete first;

    // The row builds a new picker after an insertion: the flags stay.
    auto* rebuilt = inlinePicker(contextOf(data.flow, shown.parallelA), nullptr);
    EXPECT_EQ(openOf(*rebuilt, stemKey), true);
    EXPECT_EQ(openOf(*rebuilt, QStringLiteral("unplaced")), false);
    delete rebuilt;

    // Another segment's field starts from the defaults, and so does the
    // first one when the author comes back to it.
    auto* elsewhere = inlinePicker(contextOf(data.flow, shown.stemSegment), nullptr);
    // The stem's section is open here for a different reason than in the rebuilt picker: the stem
    // is now the current segment, whose section is open by default. The unplaced section, closed
    // by hand before, is open again as well.
    EXPECT_EQ(openOf(*elsewhere, stemKey), true) << "the current segment's section";
    EXPECT_EQ(openOf(*elsewhere, QStringLiteral("unplaced")), true);
    delete elsewhere;
    auto* back = inlinePicker(contextOf(data.flow, shown.parallelA), nullptr);
    // The stem was opened by hand for this same segment earlier, so a closed section proves that
    // the visit to the other segment dropped the flags and did not just set them aside.
    EXPECT_EQ(openOf(*back, stemKey), false);
    // With value_or(true) a picker that has no panel for the current segment also passes, unlike
    // in the checks above. What is ruled out is a panel that exists and is closed.
    EXPECT_EQ(openOf(*back, currentKey).value_or(true), true);
}

// Goes through three searches on one picker: one that leaves a single section, one that leaves
// none, and an empty one that must bring back the section count noted at the start.
TEST_F(PropositionPickerTest, ASearchKeepsWholeSectionsAndSaysWhenNothingMatches) {
    auto* picker = inlinePicker(contextOf(data.flow, data.shown.parallelA), nullptr);
    const auto all = picker->sections().size();
    // The blanks around the word must not count. Without trimming, the search would look for the
    // spaces too and would not match 未落点的线索, which contains the word but no space.
    picker->searchField()->setText(QStringLiteral("  未落点的 "));
    // The sections are read after settle(), so that the picker has had the chance to rebuild them
    // for the new search text.
    settle();
    ASSERT_EQ(picker->sections().size(), 1u);
    EXPECT_EQ(picker->sections()[0].key, QStringLiteral("unplaced"));
    // A document calls its list of operations ops, as in document.ops() further down. That this
    // word finds nothing shows the search going by what a clue says and not by how its document is
    // structured.
    picker->searchField()->setText(QStringLiteral("ops"));
    settle();
    // Asserted and not merely expected, because the next line dereferences the label and would
    // crash on a null pointer.
    ASSERT_TRUE(picker->emptyText());
    EXPECT_EQ(qobject_cast<QLabel*>(picker->emptyText())->text(), QStringLiteral("没有匹配的线索，请调整搜索关键词。"));
    picker->searchField()->setText({});
    settle();
    EXPECT_EQ(picker->sections().size(), all);
}

// Checks the wording as a pure function first and then that a picker without clues really shows
// such a text. Judging by the expected texts, the second argument tells whether a search is active
// and the third whether there is anything to show: a search without results has its own wording,
// and with results there is no text at all.
TEST_F(PropositionPickerTest, TheEmptyTextsNameWhatToDoInEachLayout) {
    EXPECT_EQ(propositionPickerEmptyText(PropositionPickerLayout::dialog, false, false),
              QStringLiteral("暂无线索。可在底部输入框添加未落点线索，或从题干/环节中提取。"));
    EXPECT_EQ(propositionPickerEmptyText(PropositionPickerLayout::toolbarInline, false, false),
              QStringLiteral("暂无线索。请使用「插入空线索」创建，或从列表选择已有线索。"));
    EXPECT_EQ(propositionPickerEmptyText(PropositionPickerLayout::toolbarInline, true, false),
              QStringLiteral("没有匹配的线索，请调整搜索关键词。"));
    EXPECT_EQ(propositionPickerEmptyText(PropositionPickerLayout::dialog, true, true), std::nullopt);
    auto empty = contextOf(data.flow, data.shown.parallelA);
    // Just the context's list is emptied; the flow still contains its clues. The picker must thus
    // judge emptiness by the list it was given.
    empty->propositions.clear();
    for (const auto layout : {PropositionPickerLayout::toolbarInline, PropositionPickerLayout::dialog})
        for (const auto brightness : {Brightness::light, Brightness::dark}) {
            useTheme(brightness);
            auto* picker = show(new PropositionPicker({.context = empty, .layout = layout}), {420, 300});
            ASSERT_TRUE(picker->emptyText());
            render(*picker, QStringLiteral("proposition-picker-empty-") +
                                (layout == PropositionPickerLayout::dialog ? QStringLiteral("dialog-")
                                                                           : QStringLiteral("inline-")) +
                                (brightness == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
}

// Covers the two ways to reach the search field. Plain focus asks to remember the caret if none is
// kept yet, while a press on the row around the field asks for it without that condition.
TEST_F(PropositionPickerTest, SearchFocusRemembersTheCaretOnlyWhenNoneIsRemembered) {
    auto context = contextOf(data.flow, data.shown.parallelA);
    std::vector<bool> calls;
    context->onRememberCaret = [&](bool onlyIfAbsent) { calls.push_back(onlyIfAbsent); };
    auto* picker = inlinePicker(context, nullptr);
    picker->searchField()->lineEdit()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_FALSE(calls.empty());
    // The last call is checked and not the number of calls, so focus events that arrive more than
    // once do not matter.
    EXPECT_TRUE(calls.back());
    auto* row = picker->findChild<QWidget*>(QStringLiteral("proposition-toolbar-search-row"));
    // The point (1, 1) is the corner of the row, so the press goes to the row and not to the
    // middle of the text field. A press without a release is enough to trigger the call.
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(calls.back());
}

// Takes the dialog layout through its row buttons, tracing and the field for new clues. Unlike the
// inline layout, every section starts open, so rows can be looked up without clicking a header
// first.
TEST_F(PropositionPickerTest, TheDialogLayoutOpensEverySectionTracesOrNotesAndAddsUnplacedClues) {
    auto context = contextOf(data.flow, data.shown.parallelA);
    context->onEdit = [](const ClueRecord&) {};
    context->onDelete = [](const ClueRecord&) {};
    context->canDelete = [](const ClueRecord&) { return true; };
    std::vector<QString> traced;
    std::vector<QString> created;
    auto* picker = show(new PropositionPicker({.context = context,
                                               .layout = PropositionPickerLayout::dialog,
                                               .onTrace = [&](const ClueRecord& clue) { traced.push_back(clue->id().toString()); },
                                               .traceOnTap = true,
                                               .focusedPropositionId = data.shown.citedClue,
                                               .canCreate = true,
                                               .onCreate =
                                                   [&](const rt::Delta& document) {
                                                       QString text;
                                                       // Only text operations are collected, since an
                                                       // embedded item has no text to append. The trim also
                                                       // removes the line break that ends a document, so
                                                       // the result can be compared with a plain string.
                                                       for (const auto& op : document.ops())
                                                           if (op.isText()) text += op.text();
                                                       created.push_back(text.trimmed());
                                                   }}),
                        {340, 700});
    ASSERT_TRUE(picker->accordion());
    // Only the field's segment's section carries "当前".
    const auto current = picker->findChildren<QWidget*>(QStringLiteral("proposition-section-current"));
    ASSERT_EQ(current.size(), 1);
    EXPECT_TRUE(picker->findChild<QWidget*>(QStringLiteral("proposition-section-segment:") + data.shown.parallelA.toString())
                    ->isAncestorOf(current.front()));
    EXPECT_EQ(picker->openKeys().size(), picker->sections().size());
    // The picker's own list of open keys and the accordion's set are checked separately, because
    // the two could drift apart. The cast puts both sides on a signed type.
    EXPECT_EQ(int(picker->accordion()->openSections().size()), picker->accordion()->count());
    const auto id = data.shown.citedClue.toString();
    EXPECT_TRUE(picker->findChild<QWidget*>(QStringLiteral("proposition-dialog-row-") + id));
    EXPECT_TRUE(picker->findChild<QWidget*>(QStringLiteral("proposition-edit-") + id));
    EXPECT_TRUE(picker->findChild<QWidget*>(QStringLiteral("proposition-delete-") + id));
    // With traceOnTap the whole row does the tracing, so a locate button of its own would be
    // redundant and must be absent.
    EXPECT_FALSE(picker->findChild<QWidget*>(QStringLiteral("proposition-locate-") + id)) << "tracing on tap";
    EXPECT_TRUE(picker->findChild<QWidget*>(QStringLiteral("proposition-dialog-unplaced-") + data.unplaced.toString()));
    render(*picker, QStringLiteral("proposition-picker-dialog-light"));

    // The unplaced clue is cited nowhere: the note shows under it, nothing traced.
    auto* unplacedRow = picker->findChild<QWidget*>(QStringLiteral("proposition-dialog-row-") + data.unplaced.toString());
    ASSERT_TRUE(unplacedRow);
    QTest::mouseClick(unplacedRow, Qt::LeftButton, {}, unplacedRow->rect().center());
    settle();
    // Nothing may be traced yet when this runs, so the click on the cited row comes afterwards.
    // Otherwise an entry in the list could not be told apart from one made by the unplaced row.
    EXPECT_TRUE(traced.empty());
    EXPECT_TRUE(picker->findChild<QWidget*>(QStringLiteral("proposition-dialog-note-") + data.unplaced.toString()));
    auto* citedRow = picker->findChild<QWidget*>(QStringLiteral("proposition-dialog-row-") + id);
    QTest::mouseClick(citedRow, Qt::LeftButton, {}, citedRow->rect().center());
    settle();
    EXPECT_EQ(traced, std::vector<QString>{id});

    auto* field = picker->findChild<platform::ui::TextField*>(QStringLiteral("proposition-dialog-create-field"));
    ASSERT_TRUE(field);
    // Three blanks count as no input: Return creates nothing and also leaves the field as it was.
    // After a real clue, below, the field is cleared, ready for the next one.
    field->setText(QStringLiteral("   "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(field->text(), QStringLiteral("   "));
    field->setText(QStringLiteral(" 新的未落点线索 "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(created, std::vector<QString>{QStringLiteral("新的未落点线索")});
    EXPECT_TRUE(field->text().isEmpty());

    useTheme(Brightness::dark);
    show(new PropositionPicker({.context = context,
                                .layout = PropositionPickerLayout::dialog,
                                .onTrace = [](const ClueRecord&) {},
                                .traceOnTap = true,
                                .focusedPropositionId = data.shown.citedClue,
                                .canCreate = true,
                                .onCreate = [](const rt::Delta&) {}}),
         {340, 700});
    render(*window, QStringLiteral("proposition-picker-dialog-dark"));
}

// Separates the two colours of a row: stateFill() is the target for its current state and
// shownFill() what is painted on the way there. Time moves only through the fixture's clock, so
// the values in between can be checked without waiting.
TEST_F(PropositionPickerTest, ADialogRowsFillMovesToItsPressedShadeOver180Milliseconds) {
    auto* picker = show(new PropositionPicker({.context = contextOf(data.flow, data.shown.parallelA),
                                               .layout = PropositionPickerLayout::dialog,
                                               .onTrace = [](const ClueRecord&) {},
                                               .traceOnTap = true}),
                        {340, 600});
    // The cast gives null both when no widget has the name and when it is of another type, so the
    // one assertion below covers both cases.
    auto* row = dynamic_cast<ClueTapRow*>(
        picker->findChild<QWidget*>(QStringLiteral("proposition-dialog-row-") + data.shown.citedClue.toString()));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->shownFill().alpha(), 0) << "a row at rest has no fill";
    QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
    const QColor pressed = row->stateFill();
    // The tolerance leaves room for rounding: in steps of 1/255, an alpha of 0.52 becomes 133/255,
    // about 0.5216.
    EXPECT_NEAR(pressed.alphaF(), 0.52, 0.01);
    EXPECT_LT(row->shownFill().alphaF(), 0.1) << "the press shows no jump";
    // After 90 of 180 milliseconds the fill must lie strictly between rest and target. The next
    // 120 bring the total to 210, past the end, so the shown colour must then equal the target
    // exactly and not just come close.
    clock.advance(std::chrono::milliseconds(90));
    EXPECT_GT(row->shownFill().alphaF(), 0.1);
    EXPECT_LT(row->shownFill().alphaF(), 0.52);
    clock.advance(std::chrono::milliseconds(120));
    EXPECT_EQ(row->shownFill(), pressed);
    QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center());
    clock.advance(std::chrono::milliseconds(200));
    // stateFill() is read again here, because the release changes the target and the colour saved
    // in pressed no longer applies.
    EXPECT_EQ(row->shownFill(), row->stateFill());
}

// The three cases differ in what can create a clue: no context at all, a context without
// onInsertEmpty, and one that has it. Merely having a context is not enough to enable the button.
TEST_F(PropositionPickerTest, TheInsertEmptyButtonNeedsAContextThatCreatesClues) {
    auto creating = contextOf(data.flow, data.shown.parallelA);
    int created = 0;
    creating->onInsertEmpty = [&] { ++created; };
    auto explanation = contextOf(data.flow, data.shown.stemSegment);
    struct Case {
        const char* name;
        std::shared_ptr<PropositionEditingContext> context;
        bool enabled;
    };
    for (const auto& c : {Case{"no context", nullptr, false}, Case{"stem explanation", explanation, false},
                          Case{"segment field", creating, true}}) {
        auto* toolbar = show(new PropositionToolbar({.expanded = false, .onToggle = [] {}, .context = c.context}), {480, 60});
        EXPECT_EQ(toolbar->insertEmptyButton()->isEnabled(), c.enabled) << c.name;
        // The button is clicked in all three cases. The final count of 1 shows that the two
        // disabled buttons did not reach the callback.
        QTest::mouseClick(toolbar->insertEmptyButton(), Qt::LeftButton);
    }
    EXPECT_EQ(created, 1);
}

// Checks insertion on the controller itself first, then through the list of existing clues, where
// a second press on the link must not insert everything again.
TEST_F(PropositionPickerTest, TheExistingClueListInsertsAtTheSelectionAndInsertsAllInOrder) {
    const auto ledger = model::ledgerOf(*data.flow);
    auto controller = rt::RichTextController::create(content::format::documentFromStoredText(QStringLiteral("abcdefghij")));
    // A backward selection from 7 to 3 is the range 3 … 7; the caret lands at 4.
    controller->updateSelection({7, 3});
    insertPropositionIntoController(*controller, ledger[0]);
    EXPECT_EQ(controller->selection(), rt::Selection::collapsed(4));
    // Ten letters and the closing line break make 11. The range 3 to 7 takes out the four letters
    // d, e, f and g, and the clue counts as one position, which leaves 8. The caret stands right
    // behind it, at 3 + 1 = 4.
    EXPECT_EQ(controller->length(), 11 - 4 + 1);

    auto* single = show(new ExistingPropositionInsertList(controller, {ledger[0]}), {480, 200});
    // For a single clue the link to insert all is left out, as it would do the same as the row.
    EXPECT_FALSE(single->insertAllLink());
    auto fresh = rt::RichTextController::create(content::format::emptyDocument());
    auto* list = show(new ExistingPropositionInsertList(fresh, {ledger[1], ledger[2]}), {480, 200});
    ASSERT_TRUE(list->insertAllLink());
    QTest::mouseClick(list->insertAllLink(), Qt::LeftButton);
    QTest::mouseClick(list->insertAllLink(), Qt::LeftButton);
    settle();
    const auto ids = model::propositionIdsInDocument(fresh->document());
    EXPECT_EQ(ids.size(), 2);
    // Two clues at one position each plus the closing line break give 3. A second insertion of
    // both would give 5, although the number of distinct ids could still be 2, which is why the
    // length is checked too.
    EXPECT_EQ(fresh->length(), 3) << "one press inserts the list once";
    EXPECT_EQ(list->findChildren<QWidget*>(QStringLiteral("proposition-check")).size(), 2);
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        useTheme(brightness);
        // The third clue is not in the field, so the pictures show checked rows and an unchecked
        // one side by side. The ledger needs at least four entries for this index.
        auto* shown = show(new ExistingPropositionInsertList(fresh, {ledger[1], ledger[2], ledger[3]}), {480, 220});
        render(*shown, QStringLiteral("existing-proposition-list-") +
                           (brightness == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark")));
    }
}

// The row decides by its inputs: with a context it holds a picker, and only while expanded; with a
// plain list of existing clues and no context it holds the insertion list.
TEST_F(PropositionPickerTest, TheClueRowShowsThePickerForAFieldOfTheFlowAndTheListElsewhere) {
    auto context = contextOf(data.flow, data.shown.parallelA);
    context->onInsertEmpty = [] {};
    auto controller = rt::RichTextController::create(content::format::emptyDocument());
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        const QString theme = brightness == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
        useTheme(brightness);
        for (const bool expanded : {false, true}) {
            auto* row = show(buildClueRow({.expanded = expanded,
                                           .toggle = [] {},
                                           .context = context,
                                           .editorKey = QStringLiteral("segment:x:derivation"),
                                           .helpText = content::toolbar::clueRowHelpText(true),
                                           .controller = controller}),
                             {520, expanded ? 520 : 60});
            EXPECT_EQ(bool(row->findChild<PropositionPicker*>()), expanded);
            render(*row, QStringLiteral("clue-row-") + (expanded ? QStringLiteral("expanded-") : QStringLiteral("collapsed-")) + theme);
        }
        auto* plain = show(buildClueRow({.expanded = true,
                                         .toggle = [] {},
                                         .existing = model::ledgerOf(*data.flow),
                                         .helpText = content::toolbar::clueRowHelpText(false),
                                         .controller = controller}),
                           {520, 400});
        EXPECT_TRUE(plain->findChild<ExistingPropositionInsertList*>());
        // This row still has a toolbar, but without a context there is nothing that could create a
        // clue, so its button stays disabled.
        EXPECT_FALSE(plain->findChild<PropositionToolbar*>()->insertEmptyButton()->isEnabled());
        render(*plain, QStringLiteral("clue-row-plain-") + theme);
    }
    // The stem explanation's open row carries the recorder's probe key.
    auto* stem = show(buildClueRow({.expanded = true, .toggle = [] {}, .context = context,
                                    .editorKey = QStringLiteral("stem:abc:explanation"), .controller = controller}));
    // The name ends with the editorKey as it was passed in. The context here belongs to parallelA,
    // so the key and not the context's segment decides the name.
    EXPECT_EQ(stem->objectName(), QStringLiteral("lorvan-recording-probe-drawer-body:stem:abc:explanation"));
}

}  // namespace
}  // namespace canvas_testing

#include "solution_flow/clues/proposition_author_panel.h"

namespace canvas_testing {
namespace {

// Uses the author's side panel, whose rows and input field carry the same object names as the
// picker's dialog layout. The callbacks differ in what they deliver: tracing passes just the
// clue's id, editing and deleting pass the clue, and creating passes a string instead of a
// document.
TEST_F(PropositionPickerTest, TheAuthorPanelTracesEditsDeletesAndAddsThroughTheOverlay) {
    auto controller = std::make_shared<model::PropositionHighlightController>();
    QStringList edited, deleted, created;
    PropositionHighlightOverlayInputs inputs{
        .controller = controller,
        .ledger = model::ledgerOf(*data.flow),
        .flow = data.flow,
        .mode = PropositionHighlightOverlayMode::author,
        .onCreateClue = [&](const QString& title) { created << title; },
        .onEditClue = [&](const model::PropositionPtr& clue) { edited << clue->id().toString(); },
        .onDeleteClue = [&](const model::PropositionPtr& clue) { deleted << clue->id().toString(); }};
    std::vector<protocol::Uuid> traced;
    // The inputs go in by address, so they are a named local that is declared before the panel and
    // stays in place for the whole test.
    auto* panel = show(buildPropositionAuthorPanel({.inputs = &inputs,
                                                    .focusedClueId = std::nullopt,
                                                    .onTrace = [&](const protocol::Uuid& id) { traced.push_back(id); }}),
                       {320, 600});
    ASSERT_TRUE(panel);
    const auto id = data.shown.citedClue.toString();
    auto* row = panel->findChild<QWidget*>(QStringLiteral("proposition-dialog-row-") + id);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EQ(traced, std::vector<protocol::Uuid>{data.shown.citedClue});
    QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("proposition-edit-") + id), Qt::LeftButton);
    QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("proposition-delete-") + id), Qt::LeftButton);
    EXPECT_EQ(edited, QStringList{id});
    EXPECT_EQ(deleted, QStringList{id});
    auto* field = panel->findChild<platform::ui::TextField*>(QStringLiteral("proposition-dialog-create-field"));
    ASSERT_TRUE(field);
    // The formula is typed as a text marker. As onCreateClue receives a string, the marker has to
    // be there again in the title, or the formula would be lost on the way.
    field->setText(QStringLiteral("速度 [[math:v_0]]"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(created.size(), 1);
    // The formula survives the round trip through the document.
    EXPECT_TRUE(created[0].contains(QStringLiteral("[[math:"))) << created[0].toStdString();
}

}  // namespace
}  // namespace canvas_testing
