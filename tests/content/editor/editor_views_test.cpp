/*
 * Runs the editor widgets against real key presses and mouse clicks: loading and saving stored
 * documents, copying, font styles, symbol insertion, the registry of node editors and the title
 * field. The tests compare the controller's document with an expected Delta, since the widget and
 * the controller must agree after an input. The registry and title tests run on virtual time, and
 * call drainMicrotasks or runPostFrameCallbacks where work is put off. The title fixture replaces
 * the formula dialog with a recorder, so no real dialog opens.
 */
#include "app/dialogs/active_scope.h"
#include "app/dialogs/provider_scope.h"
#include "content/editor/app_quill_controller.h"
#include "content/editor/editor_actions.h"
#include "content/editor/editor_embed_builders.h"
#include "content/editor/node_editor_registry.h"
#include "content/editor/node_title_rich_field.h"
#include "content/format/stored_documents.h"
#include "content/format/stored_json.h"
#include "content/formulas/math_dialog_entry.h"
#include "content/formulas/math_embed_builder.h"
#include "content/formulas/symbol_insert_button.h"
#include "content/formulas/symbol_palette_panel.h"
#include "fixture_files.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/virtual_time_test.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/richtext/copy_buffer.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/richtext/rich_text_history.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/popover.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/render_output.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using app::dialogs::AppFocusScope;
using content::editor::NodeEditorRegistry;
using content::editor::NodeTitleRichField;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::RichTextEditor;
using platform::richtext::Selection;

// The short form of a formula embed, without an id or a visual.
Json formula(const char* latex) { return Json{{"math", latex}}; }

// ---- stored fields ---------------------------------------------------------

TEST(EditorOnStoredFields, EveryFixtureLoadsAndSavesUnchangedAndAnEditKeepsTheOtherOps) {
    for (const auto& name : testing_content::jsonFixtureNames()) {
        const QString stored = testing_content::fixtureText(name);
        const Delta document = content::format::documentFromStoredText(stored);
        auto controller = RichTextController::create(document);
        RichTextEditor editor(controller);
        content::editor::configureRichTextEditor(editor, {std::make_shared<content::formulas::MathEmbedBuilder>()});
        // Read back after the editor has been attached and before any key is pressed, so a
        // document altered merely by being shown is caught here.
        const QString written = content::format::encodeJsonText(controller->document().toJson());
        EXPECT_EQ(written, content::format::encodeJsonText(document.toJson())) << name.toStdString();
        const Json parsed = platform::json::parse(stored.toUtf8());
        // The file text can be compared directly only if it already has the form the encoder
        // writes. Other fixtures are covered by the comparison with the loaded document above.
        if (parsed.is_array() && content::format::encodeJsonText(parsed) == stored.trimmed())
            EXPECT_EQ(written, stored.trimmed()) << name.toStdString();
        // One character typed at the start changes the first op only.
        editor.controller()->updateSelection(Selection::collapsed(0));
        QTest::keyClicks(&editor, "Q");
        const Json before = document.toJson();
        const Json after = controller->document().toJson();
        ASSERT_GE(after.size(), 1u) << name.toStdString();
        // Starts at 1 because the typed "Q" goes into op 0. If the first op cannot take it up, the
        // letter becomes an op of its own and the later ones move along by one; the sizes then
        // differ and the comparison is left out.
        for (std::size_t i = 1; i < before.size() && i < after.size(); ++i)
            if (before.size() == after.size()) EXPECT_EQ(after[i].dump(), before[i].dump()) << name.toStdString();
    }
}

TEST(EditorOnStoredFields, AReadOnlyCopyWritesHtmlWithItsProofAndAnEditableOneNone) {
    platform::richtext::MemoryClipboardBridge bridge;
    platform::richtext::ClipboardBridgeOverride useBridge(bridge);
    // The selection 0..3 covers the first character, the formula, which takes one position, and
    // the second character.
    auto controller = content::editor::createAppQuillController(
        Delta().insert("甲").insertEmbed(formula("x^2")).insert("乙\n"), Selection{0, 3});
    RichTextEditor editor(controller);
    editor.setEditorReadOnly(true);
    content::editor::installEditorActions(editor, content::editor::buildEditorActions(controller, {}, {}, {}, false, true));
    QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
    // The key press starts a copy that ends later, and this test runs in real time. It waits in
    // steps of 5 ms, 20 at most, and stops as soon as the HTML is there.
    for (int i = 0; i < 20 && !bridge.contents.html; ++i) QTest::qWait(5);
    ASSERT_TRUE(bridge.contents.html.has_value());
    EXPECT_TRUE(bridge.contents.html->contains(QStringLiteral("<!--")));
    // Cleared so that the second copy cannot pass on what the first one left behind.
    bridge.contents = {};
    editor.setEditorReadOnly(false);
    QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
    for (int i = 0; i < 20 && !bridge.contents.text; ++i) QTest::qWait(5);
    EXPECT_TRUE(bridge.contents.text.has_value());
    EXPECT_FALSE(bridge.contents.html.has_value());
    // The copy buffer is shared beyond this test, so it is emptied to keep the copied delta out of
    // later ones.
    platform::richtext::resetCopyBuffer();
}

TEST(EditorOnStoredFields, AFormulaTheRendererRefusesShowsTheErrorText) {
    // The fraction's brace is never closed, so the LaTeX cannot be rendered. The embed must still
    // get a view, with the error in its tooltip, and not vanish from the text.
    RichTextEditor editor(RichTextController::create(Delta().insertEmbed(formula("\\frac{")).insert("\n")));
    content::editor::configureRichTextEditor(editor, {std::make_shared<content::formulas::MathEmbedBuilder>()});
    ASSERT_NE(editor.embedViewAt(0), nullptr);
    EXPECT_TRUE(editor.embedViewAt(0)->tooltip().startsWith(QStringLiteral("公式渲染错误")))
        << editor.embedViewAt(0)->tooltip().toStdString();
}

// ---- font style ------------------------------------------------------------

TEST(FontAttributeStyle, FindsTableRowsKeepsListsAndIgnoresTheRest) {
    using content::editor::FontStyle;
    const auto style = [](const char* value) {
        return content::editor::fontAttributeStyle(QStringLiteral("font"), Json(value));
    };
    // The first family becomes the main one and the rest its fallbacks. A known name or generic
    // family takes its fallbacks from the table, so "serif" alone leads to Songti SC with four
    // fallbacks. Unknown names keep the list as written, without quotes.
    EXPECT_EQ(style("'Kaiti SC', serif"), (FontStyle{"Kaiti SC", {"KaiTi", "serif"}}));
    EXPECT_EQ(style("serif"), (FontStyle{"Songti SC", {"SimSun", "Noto Serif CJK SC", "Noto Serif SC", "serif"}}));
    EXPECT_EQ(style("sans-serif"),
              (FontStyle{"PingFang SC", {"Microsoft YaHei", "Noto Sans CJK SC", "Noto Sans SC", "sans-serif"}}));
    EXPECT_EQ(style("\"My Font\", Other"), (FontStyle{"My Font", {"Other"}}));
    EXPECT_EQ(style("Lonely"), (FontStyle{"Lonely", {}}));
    // "Clear" and an empty value mean no font at all, so no style comes back; the same goes for an
    // attribute other than font.
    EXPECT_FALSE(style("Clear"));
    EXPECT_FALSE(style(""));
    EXPECT_FALSE(content::editor::fontAttributeStyle(QStringLiteral("bold"), Json(true)));
}

// ---- symbols ---------------------------------------------------------------

TEST(SymbolInsert, GroupsHoldTheGreekCodePointsAndTheSigns) {
    const auto& groups = content::formulas::symbolGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].characters.size(), 24);
    // The capitals run from U+0391 to U+03A9, which is 25 code points, but U+03A2 is unassigned,
    // leaving 24. The first group also has 24, as it leaves out the final sigma U+03C2.
    EXPECT_EQ(groups[1].characters.size(), 24);
    EXPECT_EQ(groups[2].characters.size(), 29);
    EXPECT_EQ(groups[1].characters.first(), QString(QChar(0x0391)));
    EXPECT_FALSE(groups[0].characters.contains(QString(QChar(0x03C2))));
    EXPECT_FALSE(groups[1].characters.contains(QString(QChar(0x03A2))));
    EXPECT_EQ(groups[2].characters.last(), QStringLiteral("⇔"));
}

TEST(SymbolInsert, InsertsAtTheClampedOrderedSelection) {
    struct Case {
        Selection selection;
        const char* expected;
    };
    // An unset selection of -1 inserts before the final line break. The reversed {3, 1} is put in
    // order and replaces "bc", and {1, 99} is cut to the same range, so that the line break stays.
    for (const auto& [selection, expected] : {Case{{-1, -1}, "abcα\n"}, Case{{3, 1}, "aα\n"}, Case{{1, 99}, "aα\n"},
                                              Case{{0, 0}, "αabc\n"}}) {
        auto controller = RichTextController::create(Delta().insert("abc\n"), selection);
        content::formulas::insertSymbolAtSelection(*controller, QStringLiteral("α"));
        EXPECT_EQ(controller->document(), Delta().insert(expected));
    }
    // The read-only check has to sit in the insert function itself, as it is called here without
    // any button that could be disabled.
    auto readOnly = RichTextController::create(Delta().insert("abc\n"));
    readOnly->setReadOnly(true);
    content::formulas::insertSymbolAtSelection(*readOnly, QStringLiteral("α"));
    EXPECT_EQ(readOnly->document(), Delta().insert("abc\n"));
}

// ---- registry --------------------------------------------------------------

class RegistryTest : public async_testing::VirtualTimeTest {
protected:
    NodeEditorRegistry registry;
    int notified = 0;
    // Declared last because its callback uses the counter and it listens to the registry; it is
    // destroyed before both.
    platform::state::Subscription subscription = registry.addListener([this] { ++notified; });
};

TEST_F(RegistryTest, RequestedFocusLastsThreeHundredMillisecondsPerRequest) {
    registry.requestFocus(AppFocusScope::contentEditor, "a");
    clock.advance(200ms);
    registry.requestFocus(AppFocusScope::answerEditor, "b");
    // The time is now 350 ms. The timer of the first request ran out at 300 ms and must leave the
    // second one alone, which lasts until 500 ms.
    clock.advance(150ms);  // the first timer finds a newer serial
    EXPECT_TRUE(registry.isTargeted(AppFocusScope::answerEditor, "b"));
    clock.advance(150ms);
    EXPECT_FALSE(registry.isTargeted(AppFocusScope::answerEditor, "b"));
    // Two requests and one expiry make three notifications; the outdated timer tells nobody.
    EXPECT_EQ(notified, 3);
}

TEST_F(RegistryTest, FocusNeedsARegistrationAndOnlyRichTextScopesCount) {
    // Focus on an editor that has not been registered is ignored, so no key can point to an editor
    // the registry does not know.
    registry.setFocused(AppFocusScope::contentEditor, "n");
    EXPECT_FALSE(registry.focusedKey());
    registry.registerEditor({}, AppFocusScope::contentEditor, "n");
    // The same key in another scope is a separate registration. Removing it below must not take
    // the focus from the content editor "n".
    registry.registerEditor({}, AppFocusScope::answerEditor, "n");
    registry.setFocused(AppFocusScope::contentEditor, "n");
    EXPECT_EQ(registry.focusedKey(), QStringLiteral("n"));
    registry.unregisterEditor(AppFocusScope::answerEditor, "n");
    EXPECT_EQ(registry.focusedKey(), QStringLiteral("n"));
    registry.unregisterEditor(AppFocusScope::contentEditor, "n");
    EXPECT_FALSE(registry.focusedKey());
    // The three calls that follow change nothing a listener needs to know: an unknown editor is
    // removed, a title scope is registered and a mindmap focus request is refused.
    const int before = notified;
    registry.unregisterEditor(AppFocusScope::contentEditor, "n");  // not registered: nobody told
    registry.registerEditor({}, AppFocusScope::titleEditor, "n");
    EXPECT_FALSE(registry.requestPendingFocus(AppFocusScope::mindmap, "n"));
    EXPECT_EQ(notified, before);
    // A request returns a token, and only the newest token clears the target. Clearing with the
    // first one leaves "m" targeted, so a late clean-up cannot cancel a newer request.
    const auto first = registry.requestPendingFocus(AppFocusScope::sectionEditor, "n");
    const auto second = registry.requestPendingFocus(AppFocusScope::sectionEditor, "m");
    registry.clearPendingFocus(*first);
    EXPECT_TRUE(registry.isTargeted(AppFocusScope::sectionEditor, "m"));
    registry.clearPendingFocus(*second);
    EXPECT_FALSE(registry.isTargeted(AppFocusScope::sectionEditor, "m"));
}

TEST_F(RegistryTest, NotifiesAfterTheFrameDuringALayoutAndNeverOnceDisposed) {
    {
        // While this object lives, the registry behaves as during a layout and holds its
        // notifications back, since listeners might change widgets that are being laid out. The
        // braces end the phase before the callbacks run.
        NodeEditorRegistry::LayoutPhase layout;
        registry.registerEditor({}, AppFocusScope::contentEditor, "n");
        EXPECT_EQ(notified, 0);
    }
    platform::async::runPostFrameCallbacks();
    EXPECT_EQ(notified, 1);
    registry.dispose();
    // A registration after dispose must be harmless and silent: the count stays at 1.
    registry.registerEditor({}, AppFocusScope::answerEditor, "n");
    EXPECT_EQ(notified, 1);
}

// ---- title field -----------------------------------------------------------

class TitleFieldTest : public async_testing::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // Stands in for the real dialog and notes the LaTeX it was asked to edit, or "<new>" if
        // the request had none. The co_return makes the function a coroutine that ends at once.
        content::formulas::registerShowMathInputDialog(
            [this](QWidget*, content::formulas::RichTextControllerPtr, content::formulas::MathInputDialogRequest request)
                -> QCoro::Task<> {
                dialogs.push_back(request.latex.value_or(QStringLiteral("<new>")));
                co_return;
            });
    }
    void TearDown() override {
        // The registered function captures the fixture, so it must be removed before the fixture
        // goes away.
        content::formulas::registerShowMathInputDialog({});
        VirtualTimeTest::TearDown();
    }

    // Creates a field with the caret before the final line break, hence length - 1. Without a
    // parent the caller owns the widget and must wrap it or hand it to a host. The fixture's
    // controller is replaced on each call, so it belongs to the field made last.
    NodeTitleRichField* makeField(const Delta& title, QWidget* parent = nullptr) {
        controller = RichTextController::create(title, Selection::collapsed(title.length() - 1));
        NodeTitleRichField::Options options;
        options.placeholder = QStringLiteral("请输入题型标题");
        options.builders = {std::make_shared<content::formulas::MathEmbedBuilder>()};
        options.openTodoEditor = [this](QWidget*, std::shared_ptr<RichTextController>) { ++todoDialogs; };
        return new NodeTitleRichField(controller, options, parent);
    }

    std::shared_ptr<RichTextController> controller;
    std::vector<QString> dialogs;
    int todoDialogs = 0;
};

TEST_F(TitleFieldTest, TheTodoTriggerRunsOnTypingOnlySoUndoGetsPastIt) {
    std::unique_ptr<NodeTitleRichField> field(makeField(Delta().insert("\n")));
    QTest::keyClicks(field->editor(), "/tod");
    EXPECT_EQ(todoDialogs, 0);
    QTest::keyClicks(field->editor(), "o");
    EXPECT_EQ(todoDialogs, 1);
    EXPECT_EQ(controller->document(), Delta().insert("\n"));
    EXPECT_EQ(controller->selection(), Selection::collapsed(0));
    field->editor()->undo();  // "/todo" is back and stays
    EXPECT_EQ(controller->document(), Delta().insert("/todo\n"));
    EXPECT_EQ(todoDialogs, 1);
    // A change that leaves a selection does nothing; nor does code.
    controller->replace(0, 5, Delta().insert("x/todo"), Selection{0, 6});
    EXPECT_EQ(todoDialogs, 1);
    QTest::keyClick(field->editor(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(todoDialogs, 2);
}

TEST_F(TitleFieldTest, AMegabyteTitleLoadsAndTypes) {
    // 512 * 1024 UTF-16 units of two bytes each make one mebibyte. The typed letter and the final
    // line break account for the + 2 below.
    std::unique_ptr<NodeTitleRichField> field(makeField(Delta().insert(QString(512 * 1024, QChar(0x9898)) + "\n")));
    QTest::keyClicks(field->editor(), "x");
    EXPECT_EQ(controller->length(), 512 * 1024 + 2);
    // The widget's own document must have the same length as the controller's; QTextDocument
    // counts the final paragraph end as a character as well.
    EXPECT_EQ(field->editor()->document()->characterCount(), 512 * 1024 + 2);
}

TEST_F(TitleFieldTest, EnterIsSwallowedAndTheFormulaButtonEditsTheFormulaBeforeTheCaret) {
    std::unique_ptr<NodeTitleRichField> field(makeField(Delta().insert("a").insertEmbed(formula("x^2")).insert("\n")));
    // A title is a single line, so both the main Enter key and the one on the keypad must leave
    // the document as it was.
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QTest::keyClick(field->editor(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(controller->document(), Delta().insert("a").insertEmbed(formula("x^2")).insert("\n"));
    QTest::mouseClick(field->formulaButton(), Qt::LeftButton);  // caret right after the formula
    // The dialog is opened from a coroutine, so its request is recorded only after the microtasks
    // have run. The caret may be moved for the next click only then.
    platform::async::drainMicrotasks();
    controller->updateSelection(Selection::collapsed(0));
    QTest::mouseClick(field->formulaButton(), Qt::LeftButton);  // before "a": a new one
    platform::async::drainMicrotasks();
    EXPECT_EQ(dialogs, (std::vector<QString>{"x^2", "<new>"}));
    content::formulas::registerShowMathInputDialog({});
    QTest::mouseClick(field->formulaButton(), Qt::LeftButton);  // inert without a dialog
    platform::async::drainMicrotasks();
    EXPECT_EQ(dialogs.size(), 2u);
}

// The title's buttons take the keyboard on a press; the dialog and the
// palette they open must find it in the title, since they give it back on
// closing to where it was.
TEST_F(TitleFieldTest, ItsButtonsOpenTheirDialogAndPaletteWithTheKeyboardInTheTitle) {
    std::vector<QWidget*> focusedAtOpening;
    // Takes the place of the function registered in SetUp and notes which widget has the keyboard
    // at the very moment of opening; afterwards would be too late.
    content::formulas::registerShowMathInputDialog(
        [&](QWidget*, content::formulas::RichTextControllerPtr, content::formulas::MathInputDialogRequest) -> QCoro::Task<> {
            focusedAtOpening.push_back(QApplication::focusWidget());
            co_return;
        });
    std::unique_ptr<NodeTitleRichField> field(makeField(Delta().insert("题\n")));
    field->show();
    field->activateWindow();
    field->editor()->setFocus();
    // The window system grants focus with a delay, so the test waits up to 3000 ms. Without focus
    // in the title first, the checks below would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->editor()->hasFocus(); }, 3000));
    QTest::mouseClick(field->formulaButton(), Qt::LeftButton);
    platform::async::drainMicrotasks();
    ASSERT_EQ(focusedAtOpening.size(), 1u);
    EXPECT_EQ(focusedAtOpening.front(), field->editor());
    QTest::mouseClick(field->symbolButton()->button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The palette may take the keyboard itself, so focus outside the title is accepted too, as
    // long as it is not on the button.
    EXPECT_TRUE(field->editor()->hasFocus() || QApplication::focusWidget() != field->symbolButton()->button())
        << "the palette opened with the keyboard on its button";
}

TEST_F(TitleFieldTest, FocusSetsTheActiveScopeAndReadOnlyGivesItUp) {
    platform::state::Container container;
    app::dialogs::ProviderScope scope(container);
    auto* field = makeField(Delta().insert("题\n"));
    scope.setChild(field);
    scope.show();
    // The callback does nothing; holding the subscription keeps the provider listened to during
    // the whole test, between the reads below.
    auto keep = container.listen(app::dialogs::activeScopeProvider, [](const auto&) {});
    field->editor()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->editor()->hasFocus());
    EXPECT_EQ(container.read(app::dialogs::activeScopeProvider).scope, AppFocusScope::titleEditor);
    field->setEditable(false);
    // The scope must already be given up before the post-frame callbacks run, while the keyboard
    // focus is checked only after them.
    EXPECT_EQ(container.read(app::dialogs::activeScopeProvider).scope, AppFocusScope::none);
    platform::async::runPostFrameCallbacks();
    EXPECT_FALSE(field->editor()->hasFocus());
    EXPECT_FALSE(field->symbolButton()->button()->isEnabled());
}

TEST_F(TitleFieldTest, TheSymbolButtonInsertsAndATapOutsideCloses) {
    platform::ui::OverlayHost host;
    auto* field = makeField(Delta().insert("v\n"));
    host.setChild(field);
    // Large enough that the click at (5, 400) further down still lands inside the host, away from
    // the field at the top.
    host.resize(520, 420);
    host.show();
    auto* button = field->symbolButton();
    QTest::mouseClick(button->button(), Qt::LeftButton);
    EXPECT_TRUE(button->isOpen());
    // The cells are looked up only now, with the palette open, and found by their text, so the
    // test does not depend on their order.
    const auto cells = button->popover()->panel()->findChildren<platform::ui::Button*>();
    const auto alpha = std::find_if(cells.begin(), cells.end(), [](auto* cell) { return cell->text() == "α"; });
    ASSERT_NE(alpha, cells.end());
    QTest::mouseClick(*alpha, Qt::LeftButton);
    EXPECT_EQ(controller->document(), Delta().insert("vα\n"));
    EXPECT_FALSE(button->isOpen());
    // Opened again because choosing a symbol closed it. The click outside must then close it
    // without inserting anything, so the document still holds a single α.
    QTest::mouseClick(button->button(), Qt::LeftButton);
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(5, 400));
    EXPECT_FALSE(button->isOpen());
    EXPECT_EQ(controller->document(), Delta().insert("vα\n"));
}

TEST_F(TitleFieldTest, RendersWithItsButtonsAndTheOpenPaletteInLightAndDark) {
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        const bool dark = brightness == platform::ui::Brightness::dark;
        platform::ui::ThemeScope theme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        // Made with new and handed to the theme scope, as the fields are handed to the column's
        // layout; the parent widgets delete them at the end of each round.
        auto* host = new platform::ui::OverlayHost;
        theme.setChild(host);
        auto* field = makeField(Delta().insert("匀变速 ").insertEmbed(formula("v=v_0+at")).insert(" 的图像\n"));
        // The second field has only a line break, so the picture also shows an empty title beside
        // a filled one.
        auto* empty = makeField(Delta().insert("\n"));
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(field);
        layout->addWidget(empty);
        layout->addStretch();
        host->setChild(column);
        theme.resize(560, 520);
        theme.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(testing_support::saveRender(theme, dark ? "title_field_dark" : "title_field_light"));
        QTest::mouseClick(field->symbolButton()->button(), Qt::LeftButton);
        // Moves the virtual clock on after the click, so that work the palette has scheduled
        // within 400 ms is done before the second picture is taken.
        clock.advance(400ms);
        QCoreApplication::processEvents();
        EXPECT_TRUE(testing_support::saveRender(theme, dark ? "title_symbols_dark" : "title_symbols_light"));
    }
}

}  // namespace
