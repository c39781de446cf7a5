// The node rich toolbar over a real editor: which buttons it shows and in
// which order, formatting through the editor, the link editor's address
// rule, the find bar, the symbol button's open states, and the press that
// runs the host's before action.
#include "content/formulas/symbol_insert_button.h"
#include "content/tables/install_content_tables.h"
#include "content/toolbar/editor_find_bar.h"
#include "content/toolbar/link_editor_panel.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "content/toolbar/rich_formatting_row.h"
#include "content/toolbar/wrapping_run_layout.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/interactive_region.h"
#include "platform/ui/label.h"
#include "platform/ui/popover.h"
#include "platform/ui/text_field.h"

#include "program_window.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace content::toolbar {
namespace {

using app::dialogs::AppFocusScope;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::RichTextEditor;
using platform::richtext::Selection;

// Puts a real editor at the bottom of a page in a program window and lets each test place a
// toolbar above it. The controller is the shared state: toolbar actions change its document and
// selection, and the tests read both back from it.
class NodeRichToolbarTest : public ::testing::Test {
protected:
    NodeRichToolbarTest() : window({1100, 520}) {
        page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        // Six Han characters come first, so offset 6 is the space before F. The closing newline is
        // an operation of its own once a line format is applied, which is where alignment is found
        // below.
        controller = RichTextController::create(Delta().insert("牛顿第二定律 F = ma\n"), Selection::collapsed(0));
        editor = new RichTextEditor(controller);
        column->addStretch();
        column->addWidget(editor);
        window.host->setChild(page);
    }

    // Replaces the toolbar. The old one is deleted before the new one is made, so pointers to its
    // buttons, panels or rows must be fetched again after each call. The editor and its document
    // carry over.
    NodeRichToolbar* build(NodeRichToolbarInputs inputs) {
        inputs.editor = editor;
        delete toolbar;
        toolbar = new NodeRichToolbar(std::move(inputs));
        static_cast<QVBoxLayout*>(page->layout())->insertWidget(0, toolbar);
        QApplication::processEvents();
        return toolbar;
    }

    // Lists the buttons as a user would tell them apart. A symbol button without text is the
    // compact form and is listed under its longer name, so the two forms give different lists. The
    // others give their accessible name, or their text when they have none.
    QStringList customLabels() const {
        QStringList labels;
        for (auto* widget : toolbar->customButtons()) {
            if (auto* symbol = qobject_cast<content::formulas::SymbolInsertButton*>(widget))
                labels << (symbol->button()->text().isEmpty() ? QStringLiteral("插入符号") : symbol->button()->text());
            else
                labels << (widget->accessibleName().isEmpty() ? static_cast<QAbstractButton*>(widget)->text()
                                                              : widget->accessibleName());
        }
        return labels;
    }

    // A missing button fails the test, but the fatal assertion returns from this helper alone and
    // the calling test goes on.
    void press(const QString& name) {
        auto* button = toolbar->formattingRow()->button(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    testing_support::ProgramWindow window;
    QWidget* page;
    std::shared_ptr<RichTextController> controller;
    RichTextEditor* editor;
    // Starts as null, so the first build() has nothing to delete.
    NodeRichToolbar* toolbar = nullptr;
};

TEST(NodeRichToolbarRules, TheTableIsOfferedOnlyToStemAndSectionToolbarsInTheirOwnScopes) {
    using V = NodeRichToolbarVariant;
    // Two conditions must both hold. The variant has to be content or section, and the focus
    // scope, when there is one, has to be the editor that belongs to that variant. With no scope
    // the variant decides alone.
    const struct {
        std::optional<AppFocusScope> scope;
        V variant;
        bool allowed;
    } cases[] = {
        {std::nullopt, V::content, true},
        {AppFocusScope::contentEditor, V::content, true},
        {AppFocusScope::sectionEditor, V::section, true},
        {std::nullopt, V::section, true},
        {std::nullopt, V::answer, false},
        {AppFocusScope::contentEditor, V::answer, false},
        {AppFocusScope::answerEditor, V::content, false},
        {AppFocusScope::titleEditor, V::content, false},
        {AppFocusScope::dialog, V::content, false},
        {AppFocusScope::solutionFlowEditor, V::section, false},
        {AppFocusScope::none, V::content, false},
    };
    for (const auto& c : cases) {
        // No scope is traced as -1, which keeps it apart from a scope whose value is 0.
        SCOPED_TRACE(int(c.variant) * 100 + (c.scope ? int(*c.scope) : -1));
        EXPECT_EQ(isTableInsertAllowed(c.scope, c.variant), c.allowed);
    }
}

TEST(NodeRichToolbarRules, OnlyWebAndMailAddressesBecomeLinks) {
    // Accepted addresses are trimmed but otherwise kept as typed. The scheme is compared without
    // regard to case, so an upper-case HTTPS passes and stays upper-case.
    const struct {
        const char* typed;
        std::optional<QString> accepted;
    } cases[] = {
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"tipu://open/node", std::nullopt},
        {"", std::nullopt},
        {"  https://example.com/a  ", QStringLiteral("https://example.com/a")},
        {"HTTPS://EXAMPLE.COM", QStringLiteral("HTTPS://EXAMPLE.COM")},
        {"mailto:author@example.com", QStringLiteral("mailto:author@example.com")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(acceptedLinkAddress(QString::fromUtf8(c.typed)), c.accepted);
    }
}

TEST(NodeRichToolbarRules, FindMatchesIgnoreCaseAndNeverOverlap) {
    EXPECT_EQ(findMatches(QStringLiteral("Force F and f, ff"), QStringLiteral("f")),
              (std::vector<qint64>{0, 6, 12, 15, 16}));
    // The search resumes after the end of each match: the hit at 0 covers 0 and 1, so the next is
    // at 2 and the overlapping one at 1 is not listed.
    EXPECT_EQ(findMatches(QStringLiteral("aaaa"), QStringLiteral("aa")), (std::vector<qint64>{0, 2}));
    // An empty query matches nothing, rather than every position.
    EXPECT_TRUE(findMatches(QStringLiteral("abc"), QString()).empty());
}

TEST_F(NodeRichToolbarTest, TheCustomButtonsFollowTheFormattingRowInTheirOrder) {
    int imports = 0;
    NodeRichToolbarInputs inputs;
    // The import and child-node buttons appear because their callbacks are set; the last two
    // labels depend on these lines.
    inputs.onImportDocx = [&] { ++imports; };
    inputs.onIntroduceChildNodes = [] {};
    build(inputs);
    EXPECT_EQ(customLabels(), (QStringList{"待办", "插入公式", "符号", "插入表格", "插入图片", "插入视频", "导入 docx",
                                           "引入子节点"}));
    EXPECT_NE(toolbar->findChild<QWidget*>(QStringLiteral("node-rich-toolbar-insert-table")), nullptr);
    EXPECT_NE(toolbar->findChild<QWidget*>(QStringLiteral("node-rich-toolbar-child-nodes-entry")), nullptr);

    // Without the host's import and child-node actions, and for the answer,
    // the rest keep their order.
    inputs = {};
    // The answer variant has no table button, in line with the rule tested above.
    inputs.variant = NodeRichToolbarVariant::answer;
    // The compact flags shorten the symbol button to its icon, and dense tightens the margins and
    // spacing checked below.
    inputs.compactInsertButtons = inputs.compactMediaButtons = inputs.dense = true;
    build(inputs);
    EXPECT_EQ(customLabels(), (QStringList{"待办", "插入公式", "插入符号", "插入图片", "插入视频"}));
    EXPECT_EQ(toolbar->findChild<QWidget*>(QStringLiteral("node-rich-toolbar-insert-table")), nullptr);
    EXPECT_EQ(toolbar->layout()->contentsMargins(), QMargins(4, 4, 4, 0));
    EXPECT_EQ(toolbar->runLayout()->spacing(), 2);
    EXPECT_EQ(toolbar->runLayout()->runSpacing(), 0);
}

TEST_F(NodeRichToolbarTest, FormattingActsThroughTheEditorAndShowsWhatIsActive) {
    build({});
    controller->updateSelection({0, 2});
    press(QStringLiteral("加粗"));
    // The selection covers the first two characters, which split off as an operation of their own
    // at the front of the document.
    EXPECT_EQ(controller->document().ops().front().attributes(), (Json{{"bold", true}}));
    // The primary variant marks a format that is active at the selection, ghost one that is not.
    EXPECT_EQ(toolbar->formattingRow()->button(QStringLiteral("加粗"))->variant(), platform::ui::ButtonVariant::primary);
    EXPECT_EQ(toolbar->formattingRow()->button(QStringLiteral("斜体"))->variant(), platform::ui::ButtonVariant::ghost);

    // Centring is a line format and lands on the final newline, while superscript is an inline
    // format and joins bold on the selected characters. That is why one check reads the front
    // operation and the other the back.
    press(QStringLiteral("居中"));
    press(QStringLiteral("上标"));
    EXPECT_EQ(controller->document().ops().front().attributes(), (Json{{"bold", true}, {"script", "super"}}));
    EXPECT_EQ(controller->document().ops().back().attributes(), (Json{{"align", "center"}}));

    // Undo steps back one action at a time; the clear removes inline formats only.
    press(QStringLiteral("撤销"));
    // The superscript came last, so it is the one undone. Bold and the centring stay.
    EXPECT_EQ(controller->document().ops().front().attributes(), (Json{{"bold", true}}));
    press(QStringLiteral("清除格式"));
    // No attributes may be held as null or as an empty object, and both mean plain text.
    EXPECT_TRUE(controller->document().ops().front().attributes().is_null() ||
                controller->document().ops().front().attributes().empty());
    EXPECT_EQ(controller->document().ops().back().attributes(), (Json{{"align", "center"}}));
    EXPECT_EQ(toolbar->formattingRow()->button(QStringLiteral("加粗"))->variant(), platform::ui::ButtonVariant::ghost);
}

TEST_F(NodeRichToolbarTest, TheLinkEditorRefusesAddressesAReaderMustNotOpen) {
    build({});
    controller->updateSelection({0, 2});
    // A copy taken before the panel opens, to show that a refused address leaves no trace in the
    // document.
    const Delta before = controller->document();
    press(QStringLiteral("链接"));
    auto* panel = toolbar->formattingRow()->linkEditor();
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd"}) {
        panel->field()->setText(QString::fromUtf8(refused));
        panel->submit();
        EXPECT_EQ(controller->document(), before) << refused;
        // A refusal keeps the typed text under an error and a message. The same panel then takes
        // the next address, with no need to reopen it.
        EXPECT_TRUE(panel->field()->hasError());
        EXPECT_EQ(panel->message()->text(), refusedLinkMessage());
    }
    panel->field()->setText(QStringLiteral("HTTPS://example.com"));
    panel->submit();
    // The link covers the two selected characters, so the selection survived the work in the
    // panel.
    EXPECT_EQ(controller->document().ops().front().attributes(), (Json{{"link", "HTTPS://example.com"}}));
    EXPECT_FALSE(toolbar->formattingRow()->linkPopover()->controller()->isOpen());
}

TEST_F(NodeRichToolbarTest, TheFindBarSelectsEachMatchInTurn) {
    build({});
    // The inserted text puts matches at 0 and 5, the second in capitals, and moves the one in the
    // original text to 19.
    controller->replace(0, 0, Delta().insert("ma 与 MA："));
    auto* bar = toolbar->formattingRow()->findBar();
    controller->updateSelection(Selection::collapsed(0));
    // Setting the text is enough to search: the count appears and the first match is selected
    // without a call to next().
    bar->field()->setText(QStringLiteral("ma"));
    EXPECT_EQ(bar->countText(), QStringLiteral("1 / 3"));
    EXPECT_EQ(controller->selection(), (Selection{0, 2}));
    bar->next();
    EXPECT_EQ(controller->selection(), (Selection{5, 7}));
    // From the second match, one step back reaches the first and another wraps round to the last,
    // hence 3 / 3.
    bar->previous();
    bar->previous();
    EXPECT_EQ(bar->countText(), QStringLiteral("3 / 3"));
    bar->field()->setText(QStringLiteral("动量"));
    EXPECT_EQ(bar->countText(), QStringLiteral("无结果"));
}

TEST_F(NodeRichToolbarTest, APressAnywhereOnTheToolbarRunsTheBeforeAction) {
    int before = 0;
    NodeRichToolbarInputs inputs;
    inputs.beforeAction = [&] { ++before; };
    build(inputs);
    // The gap between the first two buttons.
    auto* undo = toolbar->formattingRow()->button(QStringLiteral("撤销"));
    auto* redo = toolbar->formattingRow()->button(QStringLiteral("重做"));
    // The midpoint between the right edge of one button and the left edge of the other, at their
    // vertical centre, so the press reaches the toolbar without hitting either button.
    const QPoint gap((undo->geometry().right() + redo->geometry().left()) / 2, undo->geometry().center().y());
    const Delta document = controller->document();
    QTest::mousePress(toolbar, Qt::LeftButton, {}, gap);
    EXPECT_EQ(before, 1);
    // A press on the gap runs the host's action and leaves the document alone.
    EXPECT_EQ(controller->document(), document);
    // A custom action: the press, then the action's own run.
    QTest::mouseClick(toolbar->customButtons().at(4), Qt::LeftButton);
    // The count rises by two, from 1 to 3: once for the press on the toolbar and once more when
    // the button's own action runs. A host's before action must therefore bear being called twice
    // for one click.
    EXPECT_EQ(before, 3);
}

// Under a page that takes the keyboard on a click (a scroll view), pressing
// the toolbar's buttons keeps it in the editor, and a dialog a button opens
// gives it back to the editor: typing after 插入表格 and 保存 reaches the text.
TEST_F(NodeRichToolbarTest, PressingItsButtonsLeavesTheKeyboardInItsEditor) {
    content::tables::installContentTables();
    // The page now accepts focus on a click, so a press that slipped past the toolbar would take
    // the keyboard from the editor.
    page->setFocusPolicy(Qt::StrongFocus);
    build({});
    window.scope->activateWindow();
    editor->setFocus();
    // Window activation and focus may arrive later, and the checks below mean nothing unless the
    // editor had the keyboard to begin with.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }, 3000));
    // Places the caret between the Han characters and the space, inside the line, so that later
    // typing has a definite place.
    controller->updateSelection(Selection::collapsed(6));
    press(QStringLiteral("加粗"));
    EXPECT_TRUE(editor->hasFocus()) << "focus went to " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");

    auto* insertTable = toolbar->findChild<QWidget*>(QStringLiteral("node-rich-toolbar-insert-table"));
    ASSERT_NE(insertTable, nullptr);
    QTest::mouseClick(insertTable, Qt::LeftButton);
    QAbstractButton* saveButton = nullptr;
    // The dialog may open after the click has returned. The condition stores the button it finds,
    // so saveButton is set once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (saveButton = window.host->findChild<QAbstractButton*>(QStringLiteral("table-edit-save"))) != nullptr; },
        3000));
    QTest::mouseClick(saveButton, Qt::LeftButton);
    // Waits until the dialog's button is gone, since focus is given back as the dialog closes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.host->findChild<QAbstractButton*>(QStringLiteral("table-edit-save")) == nullptr; }, 3000));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // The keys go to whichever widget holds focus, not to the editor by name, so the text arrives
    // only if focus truly came back.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("XYZ"));
    QString text;
    // Formats and the new table split the text into several operations, so the text ones are
    // joined and embeds are passed over.
    for (const auto& op : controller->document().ops())
        if (op.isText()) text += op.text();
    EXPECT_TRUE(text.contains(QStringLiteral("XYZ"))) << text.toStdString();
}

TEST_F(NodeRichToolbarTest, TheSymbolButtonReportsEachChangeOfItsOpenStateOnce) {
    std::vector<bool> reports;
    int dismissed = 0;
    NodeRichToolbarInputs inputs;
    inputs.onSymbolPaletteOpenChanged = [&](bool open) { reports.push_back(open); };
    inputs.onSymbolPaletteDismissed = [&] { ++dismissed; };
    build(inputs);
    auto* symbol = toolbar->symbolButton();
    EXPECT_EQ(symbol->button()->text(), QStringLiteral("符号"));
    QTest::mouseClick(symbol->button(), Qt::LeftButton);
    QTest::mouseClick(symbol->button(), Qt::LeftButton);
    // One report for each change: the first click opens the palette, the second closes it.
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    // Closing with the button itself is not a dismissal, which has its own callback.
    EXPECT_EQ(dismissed, 0);

    // Removed while open: closed, reported once.
    QTest::mouseClick(symbol->button(), Qt::LeftButton);
    // build() deletes the open toolbar, and its replacement has no callbacks, so the last false
    // can come only from the one being removed. The replacement also holds no reference to this
    // test's local variables.
    build({});
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));
}

TEST_F(NodeRichToolbarTest, TheToolbarIsAnInteractiveRegionOfTheCanvasAroundIt) {
    auto* scope = new platform::ui::InteractiveRegionScope(page);
    build({});
    // The toolbar is built outside the scope and moved into it afterwards, so the region must be
    // registered on a change of parent and not just at construction.
    toolbar->setParent(scope);
    EXPECT_TRUE(scope->registry().contains(platform::ui::RegionKind::interactive, QStringLiteral("node-rich-toolbar")));
}

TEST_F(NodeRichToolbarTest, TheClueRowComesFromTheRegisteredFactoryAndFollowsItsExpansion) {
    NodeRichToolbarInputs inputs;
    // An empty list is still a list: the clue row is offered when the host supplies one, even with
    // nothing in it.
    inputs.existingPropositions = std::vector<ClueRecord>{};
    build(inputs);
    EXPECT_EQ(toolbar->clueRow(), nullptr);  // no clue tools registered

    std::vector<ClueRowInputs> rows;
    // The factory is shared by all toolbars. This one records each set of inputs, so the last
    // entry describes the row built most recently.
    registerClueRowFactory([&](const ClueRowInputs& row) {
        rows.push_back(row);
        return new QWidget;
    });
    build({});
    EXPECT_EQ(toolbar->clueRow(), nullptr);  // neither clues nor a context
    build(inputs);
    ASSERT_NE(toolbar->clueRow(), nullptr);
    // The toolbar built without clues did not call the factory at all.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows.back().expanded);
    EXPECT_EQ(rows.back().helpText, clueRowHelpText(false));
    EXPECT_TRUE(rows.back().helpText.endsWith(QStringLiteral("保持推导链路一致。")));
    rows.back().toggle();
    EXPECT_TRUE(rows.back().expanded);
    // The host gave no expansion value here, so the toolbar keeps the state itself.
    EXPECT_TRUE(toolbar->cluePanelExpanded());

    // Controlled by the host: the toggle asks for the negation.
    std::vector<bool> asked;
    inputs = {};
    inputs.propositionContext = std::make_shared<PropositionEditingContext>();
    // With a value from the host, the toolbar starts from it and the toggle reports the wanted
    // state: expanded is true, so it asks for false. Applying that is left to the host.
    inputs.propositionPanelExpanded = true;
    inputs.onPropositionPanelExpandedChanged = [&](bool expanded) { asked.push_back(expanded); };
    build(inputs);
    EXPECT_TRUE(rows.back().expanded);
    EXPECT_EQ(rows.back().helpText, clueRowHelpText(true));
    rows.back().toggle();
    EXPECT_EQ(asked, (std::vector<bool>{false}));
    // The registered factory refers to the local rows, so it is cleared before they go out of
    // scope. A later toolbar would otherwise call into a list that no longer exists.
    registerClueRowFactory({});
}

TEST_F(NodeRichToolbarTest, RendersWideAndDense) {
    NodeRichToolbarInputs inputs;
    inputs.onImportDocx = [] {};
    inputs.onIntroduceChildNodes = [] {};
    build(inputs);
    // Bold text in the selection lets the wide image show a button in its active state.
    controller->updateSelection({0, 2});
    press(QStringLiteral("加粗"));
    window.render(QStringLiteral("rich-toolbar-wide"));
    inputs = {};
    inputs.compactInsertButtons = inputs.compactMediaButtons = inputs.dense = true;
    build(inputs);
    // The narrower window makes the dense row wrap, and the images of the link panel and the
    // symbol palette are taken at this size too.
    window.scope->resize(560, 420);
    window.render(QStringLiteral("rich-toolbar-dense"));
    press(QStringLiteral("链接"));
    window.render(QStringLiteral("rich-toolbar-link"));
    QTest::mouseClick(toolbar->symbolButton()->button(), Qt::LeftButton);
    window.render(QStringLiteral("rich-toolbar-symbols"));
}

}  // namespace
}  // namespace content::toolbar
