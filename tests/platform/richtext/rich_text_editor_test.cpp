/*
 * Drives the editor widget with synthetic key, mouse and input-method events, then compares two
 * things: the Delta held by its controller and the QTextDocument it shows. The fixture's
 * editorFor() builds a sized editor with a box view for formulas, and expectInStep() checks that
 * Delta and view agree position by position. An in-memory clipboard bridge takes the place of the
 * system clipboard, and pump() runs the queued microtasks between a clipboard key and its checks.
 * Rectangles of embeds are in viewport coordinates, so tests that compare them with layout
 * positions subtract the scroll offset.
 */
#include "platform/richtext/rich_text_editor.h"

#include "platform/async/virtual_time_test.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/richtext/copy_buffer.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/rich_text_history.h"
#include "ordered_json_literal.h"
#include "support/qt_printers.h"
#include "support/render_output.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::json::Json;
using platform::richtext::ClipboardBridgeOverride;
using platform::richtext::Delta;
using platform::richtext::EmbedBuilder;
using platform::richtext::EmbedView;
using platform::richtext::EmbedViewContext;
using platform::richtext::MemoryClipboardBridge;
using platform::richtext::RichTextController;
using platform::richtext::RichTextEditor;
using platform::richtext::Selection;

// A formula stand-in: a box with a tap, sitting on its baseline.
class BoxView : public EmbedView {
public:
    // The tap counter is borrowed and must outlive the view. Null makes a view that takes no taps.
    BoxView(QString label, int* taps) : label_(std::move(label)), taps_(taps) {}
    [[nodiscard]] QSizeF size(double) const override { return {40, 24}; }
    // With a height of 24 and a baseline of 18, the box reaches 6 below the text's baseline.
    [[nodiscard]] double baseline(double) const override { return 18; }
    void paint(QPainter& painter, const QRectF& rect) const override {
        painter.fillRect(rect, QColor(0x33, 0x66, 0xcc, 60));
        painter.drawText(rect, Qt::AlignCenter, label_);
    }
    [[nodiscard]] bool hasTap() const override { return taps_ != nullptr; }
    // Dereferences the counter unchecked, so it may be called only while hasTap() is true.
    void tap(qint64) override { ++*taps_; }

private:
    QString label_;
    int* taps_;
};

// Builds BoxViews for one embed key. With throws set, build() raises instead, which is how a test
// gets a view that cannot be made.
class BoxBuilder : public EmbedBuilder {
public:
    explicit BoxBuilder(QString key, int* taps = nullptr, bool throws = false)
        : key_(std::move(key)), taps_(taps), throws_(throws) {}
    [[nodiscard]] QString key() const override { return key_; }
    [[nodiscard]] QString plainText(const Json&) const override { return QStringLiteral("[box]"); }
    [[nodiscard]] std::unique_ptr<EmbedView> build(const EmbedViewContext&) const override {
        if (throws_) throw std::runtime_error("view failed");
        return std::make_unique<BoxView>(key_, taps_);
    }

private:
    QString key_;
    int* taps_;
    bool throws_;
};

// The outer key picks the builder: formula("x") is {"math": {"latex": "x"}}, so it goes to the
// builder whose key() is "math".
Json formula(const char* latex) { return Json{{"math", Json{{"latex", latex}}}}; }

// The view's text with embeds as U+FFFC and breaks as "\n", to compare
// with the Delta's.
QString viewText(const RichTextEditor& editor) {
    // Each block adds a break, the last one included, because a Delta ends in "\n" while the
    // document has no extra empty block for it. "ab\n" is one block "ab" and reads back as "ab\n".
    QString text;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        text += block.text();
        text += QLatin1Char('\n');
    }
    return text;
}

// Characters the document would turn into block breaks are kept as object
// characters, so they read as U+FFFC in the view.
QString deltaText(const Delta& document) {
    // An embed counts as one character whatever its JSON holds, which keeps the string as long as
    // the Delta. "\n" is not among the characters replaced, since it is the one real block break.
    QString text;
    for (const auto& op : document.ops()) text += op.isText() ? op.text() : QString(QChar::ObjectReplacementCharacter);
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0xFDD0) || c == QChar(0xFDD1))
            c = QChar::ObjectReplacementCharacter;
    return text;
}

class RichTextEditorTest : public async_testing::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // The buffer belongs to no editor, so it is emptied on both sides of a test. Otherwise a
        // paste could find what an earlier test copied.
        platform::richtext::resetCopyBuffer();
    }
    void TearDown() override {
        platform::richtext::resetCopyBuffer();
        VirtualTimeTest::TearDown();
    }

    // Gives the editor a fresh controller, a fixed size so that lines wrap the same way in each
    // test, and a box builder for "math" that counts into taps. A later setEmbedBuilders() call
    // replaces that builder. The editor must be destroyed before the fixture, because its views
    // point at taps.
    std::unique_ptr<RichTextEditor> editorFor(const Delta& document, Selection selection = Selection::collapsed(0)) {
        auto editor = std::make_unique<RichTextEditor>(RichTextController::create(document, selection));
        editor->resize(420, 200);
        editor->setEmbedBuilders({std::make_shared<BoxBuilder>(QStringLiteral("math"), &taps)});
        return editor;
    }

    static void expectInStep(const RichTextEditor& editor) {
        const Delta& document = editor.controller()->document();
        // Compares content first, then length. characterCount() includes the final paragraph
        // separator, so "ab\n" gives 3 on both sides. Equal lengths mean a Delta position can be
        // used as a document position without conversion.
        EXPECT_EQ(viewText(editor), deltaText(document));
        EXPECT_EQ(editor.document()->characterCount(), document.length());
    }

    // Moves the selection through the controller, as outside code would, and not through the
    // widget's cursor. Base and extent keep their order, and equal values make a caret.
    static void place(RichTextEditor& editor, qint64 base, qint64 extent) {
        editor.controller()->updateSelection({base, extent});
    }

    // Clipboard work is completed in microtasks, after the key event has returned. Call this
    // before reading the bridge or the pasted document.
    void pump() { platform::async::drainMicrotasks(); }

    int taps = 0;
    MemoryClipboardBridge bridge;
    // Declared after bridge because it refers to it: members are destroyed in reverse order, so
    // the override ends while the bridge still exists.
    ClipboardBridgeOverride useBridge{bridge};
};

// An inline view deeper than the text's descent (a matrix, a cases grid)
// keeps clear of the line below: its line grows to hold it, the view is
// drawn where its rectangle says, and a shallow view still sits on the
// text's baseline.
TEST_F(RichTextEditorTest, ADeepInlineViewKeepsClearOfTheNextLine) {
    // Stands 20 above the baseline and depth_ below it, so the depth alone decides whether it fits
    // in the text's descent.
    class DeepView : public EmbedView {
    public:
        explicit DeepView(double depth) : depth_(depth) {}
        [[nodiscard]] QSizeF size(double) const override { return {30, 20 + depth_}; }
        [[nodiscard]] double baseline(double) const override { return 20; }
        void paint(QPainter& painter, const QRectF& rect) const override { painter.fillRect(rect, Qt::black); }

    private:
        double depth_;
    };
    class DeepBuilder : public EmbedBuilder {
    public:
        [[nodiscard]] QString key() const override { return QStringLiteral("math"); }
        [[nodiscard]] QString plainText(const Json&) const override { return {}; }
        [[nodiscard]] std::unique_ptr<EmbedView> build(const EmbedViewContext& context) const override {
            // The formula "deep" gets 60 below the baseline, 80 high in all. Any other gets 1
            // below, 21 high, which fits in an ordinary line.
            return std::make_unique<DeepView>(context.embed["math"]["latex"] == "deep" ? 60 : 1);
        }
    };
    // Positions: "a" 0, deep view 1, "b" 2, shallow view 3, the break 4, "next" from 5. The
    // lookups below use 1, 3 and 5.
    auto editor = editorFor(Delta().insert("a").insertEmbed(formula("deep")).insert("b").insertEmbed(formula("x")).insert("\nnext\n"));
    editor->setEmbedBuilders({std::make_shared<DeepBuilder>()});
    editor->show();
    // Runs the real event loop for a moment so that showing and layout are done before rectangles
    // are read. The fixture's virtual clock does not do this.
    QTest::qWait(20);
    const QRectF deep = editor->embedRect(1);
    const QRectF shallow = editor->embedRect(3);
    ASSERT_FALSE(deep.isEmpty());
    const QTextBlock next = editor->document()->findBlock(5);
    const QTextLine nextLine = next.layout()->lineAt(0);
    // Layout positions are in document coordinates. Subtracting the scroll value brings them to
    // the viewport coordinates embedRect() uses.
    const double nextTop = next.layout()->position().y() + nextLine.y() - editor->verticalScrollBar()->value();
    EXPECT_LE(deep.bottom(), nextTop + 0.5);
    // The shallow view's baseline is the line's.
    const QTextBlock first = editor->document()->firstBlock();
    const QTextLine line = first.layout()->lineAt(0);
    const double baseline = first.layout()->position().y() + line.y() + line.ascent() - editor->verticalScrollBar()->value();
    // Both views report a baseline of 20, so top + 20 is where the view's own baseline falls. The
    // deep neighbour may make the line taller but must not move the shallow view off it.
    EXPECT_NEAR(shallow.top() + 20, baseline, 0.5);
    // What is painted is where the rectangle says.
    QImage image(editor->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    editor->viewport()->render(&image);
    const QPoint inside = deep.center().toPoint();
    // The view is 80 high, so its centre is already 20 below the baseline. The second probe, two
    // pixels above the bottom edge, fails if painting is cut off at the text's descent.
    EXPECT_EQ(image.pixelColor(inside), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(QPoint(inside.x(), int(deep.bottom()) - 2)), QColor(Qt::black));
}

// A picture after text on its line: a view too wide for the room left
// would wrap, and the document would still grow the text's line to the
// picture's height (a blank band, the picture below it). It is narrowed to
// sit beside the text instead, takes the whole line again once the text
// before it goes, and a hosted widget follows the rectangle.
TEST_F(RichTextEditorTest, ATallPictureAfterTextSitsBesideItWithNoBand) {
    // Keeps a 640 by 360 shape and never exceeds the width it is offered: a line width of 320
    // gives 320 by 180. The height follows the width, so a narrower place on the line also makes a
    // lower picture.
    class PictureView : public EmbedView {
    public:
        explicit PictureView(bool hosted) : widget_(hosted ? new QWidget : nullptr) {
            // Same colour as paint() uses, so one pixel check serves the hosted and the painted
            // kind.
            if (widget_) widget_->setStyleSheet(QStringLiteral("background: #3366cc"));
        }
        // The view owns the widget even after the editor has made it a child of the viewport.
        // Deleting a child widget takes it out of its parent's list, so it is not deleted twice.
        ~PictureView() override { delete widget_; }
        [[nodiscard]] QSizeF size(double lineWidth) const override {
            const double width = std::min(640.0, lineWidth);
            return {width, width * 360 / 640};
        }
        void paint(QPainter& painter, const QRectF& rect) const override { painter.fillRect(rect, QColor(0x3366cc)); }
        [[nodiscard]] QWidget* hostedWidget() override { return widget_; }

    private:
        QWidget* widget_;
    };
    class PictureBuilder : public EmbedBuilder {
    public:
        [[nodiscard]] QString key() const override { return QStringLiteral("image"); }
        [[nodiscard]] QString plainText(const Json&) const override { return {}; }
        [[nodiscard]] std::unique_ptr<EmbedView> build(const EmbedViewContext& context) const override {
            return std::make_unique<PictureView>(context.embed["image"] == "hosted");
        }
    };
    for (const char* kind : {"hosted", "painted"}) {
        SCOPED_TRACE(kind);
        // The four characters of text take positions 0 to 3 and the picture is at 4.
        auto editor = editorFor(Delta().insert("正文一行").insertEmbed(Json{{"image", kind}}).insert("\n之后\n"));
        editor->setEmbedBuilders({std::make_shared<PictureBuilder>()});
        // Narrower than the picture's 640, so its width is set by the room on the line, both
        // beside the text and alone.
        editor->resize(480, 600);
        editor->show();
        QTest::qWait(20);
        // Top of a block's first line in viewport coordinates. It looks the block up on each call,
        // because removing the text later moves the lines.
        const auto lineTop = [&](int blockNumber) {
            const QTextBlock block = editor->document()->findBlockByNumber(blockNumber);
            return block.layout()->position().y() + block.layout()->lineAt(0).y() - editor->verticalScrollBar()->value();
        };
        const QRectF beside = editor->embedRect(4);
        ASSERT_FALSE(beside.isEmpty());
        // A single line proves the picture did not wrap. Its top at the line's top rules out a
        // blank band above it, and the next block starting within 6 pixels of its bottom rules out
        // one below.
        EXPECT_EQ(editor->document()->firstBlock().layout()->lineCount(), 1);
        EXPECT_NEAR(beside.top(), lineTop(0), 1);
        EXPECT_LE(beside.right(), editor->viewport()->width());
        EXPECT_NEAR(lineTop(1), beside.bottom(), 6);
        QImage image(editor->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        editor->viewport()->render(&image);
        EXPECT_EQ(image.pixelColor(beside.center().toPoint()), QColor(0x3366cc));
        if (std::string_view(kind) == "hosted") {
            // The hosted widget must be the only widget under the viewport. Its geometry is in
            // whole pixels, hence the comparison with the smallest integer rectangle that holds
            // the view's.
            const auto widgets = editor->viewport()->findChildren<QWidget*>();
            ASSERT_EQ(widgets.size(), 1);
            EXPECT_EQ(widgets.front()->geometry(), beside.toAlignedRect());
        }
        // Removes the four characters, which puts the picture at position 0. It must then be
        // measured again with the whole line's width and not keep the narrowed one.
        editor->controller()->replace(0, 4, Delta(), Selection::collapsed(0));
        QTest::qWait(20);
        const QRectF alone = editor->embedRect(0);
        EXPECT_GT(alone.width(), beside.width() + 40);
        EXPECT_NEAR(lineTop(1), alone.bottom(), 6);
    }
}

TEST_F(RichTextEditorTest, LoadsEveryKindOfContentOneToOne) {
    Delta document;
    document.insert("标题").insert("\n", Json{{"header", 1}});
    document.insert("a ").insert("bold", Json{{"bold", true}, {"unknown", "kept"}}).insertEmbed(formula("x^2"));
    // Holds a real U+FFFC and a "\r" as plain text. Neither may become an embed or split the
    // paragraph, or every later position would be off.
    document.insert(QString("text \uFFFC and \r here")).insert("\n");
    document.insert("one").insert("\n", Json{{"list", "bullet"}}).insert("two").insert("\n", Json{{"list", "bullet"}});
    // No builder is registered for "custom", yet the embed must still take exactly one position.
    document.insertEmbed(Json{{"custom", R"({"author_todo":{"id":"t"}})"}}).insert("\n");
    auto editor = editorFor(document);
    expectInStep(*editor);
    // Lists add no characters but are lists.
    const QTextBlock listItem = editor->document()->findBlockByNumber(2);
    ASSERT_NE(listItem.textList(), nullptr);
    // Neighbouring items must share one QTextList, not have one each.
    EXPECT_EQ(listItem.textList(), listItem.next().textList());
    EXPECT_EQ(editor->document()->firstBlock().blockFormat().headingLevel(), 1);
    // A text U+FFFC is no embed.
    const qint64 literal = QStringLiteral("标题\na bold").size() + 1 + 5;
    EXPECT_EQ(editor->embedViewAt(literal), nullptr);
    EXPECT_NE(editor->embedViewAt(literal - 6), nullptr);
    // Nothing edited: the document is the one given, attributes unknown to
    // the widget included.
    EXPECT_EQ(editor->controller()->document(), document);
}

TEST_F(RichTextEditorTest, TypingTakesTheAttributesBeforeTheCaretButNoLink) {
    Delta document;
    document.insert("ab", Json{{"bold", true}}).insert("cd", Json{{"link", "https://a.example"}, {"italic", true}});
    document.insertEmbed(formula("y")).insert("\n");
    auto editor = editorFor(document, Selection::collapsed(2));
    QTest::keyClicks(editor.get(), "X");
    // The caret at 2 lies between the bold text and the link. The text on its left decides, so "X"
    // is bold and neither italic nor linked.
    EXPECT_EQ(editor->controller()->document().slice(0, 3), Delta().insert("abX", Json{{"bold", true}}));
    // "X" has moved everything after it by one, so 5 is just after "d" and before the formula. "Y"
    // keeps the italic of the link text but drops the link.
    place(*editor, 5, 5);
    QTest::keyClicks(editor.get(), "Y");
    EXPECT_EQ(editor->controller()->document().slice(5, 6), Delta().insert("Y", Json{{"italic", true}}));
    place(*editor, 7, 7);  // after the formula
    QTest::keyClicks(editor.get(), "Z");
    // An embed passes on no attributes, so text typed right after one is plain.
    EXPECT_EQ(editor->controller()->document().slice(7, 8), Delta().insert("Z"));
    expectInStep(*editor);
}

TEST_F(RichTextEditorTest, EnterBackspaceAndDeleteEditTheDelta) {
    // Positions are "a" 0, "b" 1, the formula 2, "c" 3, "d" 4. The caret at 4 is therefore between
    // "c" and "d".
    auto editor = editorFor(Delta().insert("ab").insertEmbed(formula("x")).insert("cd\n"), Selection::collapsed(4));
    QTest::keyClick(editor.get(), Qt::Key_Backspace);  // "c"
    QTest::keyClick(editor.get(), Qt::Key_Backspace);  // the formula, one position
    EXPECT_EQ(editor->controller()->document(), Delta().insert("abd\n"));
    QTest::keyClick(editor.get(), Qt::Key_Return);
    // Shift+Enter must insert a plain "\n" like Enter does. QTextEdit would by default insert a
    // line separator, which is not a break in the Delta.
    QTest::keyClick(editor.get(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(editor->controller()->document(), Delta().insert("ab\n\nd\n"));
    // The first Delete removes "d". The second has only the document's last "\n" ahead of it and
    // must change nothing, because a document always ends in a break.
    QTest::keyClick(editor.get(), Qt::Key_Delete);
    QTest::keyClick(editor.get(), Qt::Key_Delete);  // the final break stays
    EXPECT_EQ(editor->controller()->document(), Delta().insert("ab\n\n\n"));
    expectInStep(*editor);
    // Once suppressed, the Enter key on the keypad inserts nothing either.
    editor->setEnterSuppressed(true);
    QTest::keyClick(editor.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(editor->controller()->document(), Delta().insert("ab\n\n\n"));
}

TEST_F(RichTextEditorTest, InputMethodPreeditStaysOutOfTheDeltaAndTheCommitIsOneChange) {
    auto editor = editorFor(Delta().insert("ab\n"), Selection::collapsed(1));
    QInputMethodEvent preedit(QStringLiteral("zhong"), {});
    QCoreApplication::sendEvent(editor.get(), &preedit);
    // The composed text lives only in the block's layout. The document's own characters, and so
    // the Delta, are unchanged until a commit.
    EXPECT_EQ(editor->controller()->document(), Delta().insert("ab\n"));
    EXPECT_EQ(editor->document()->firstBlock().layout()->preeditAreaText(), QStringLiteral("zhong"));
    // A change from outside while composing keeps the composition.
    editor->controller()->replace(0, 0, Delta().insert("0"));
    EXPECT_EQ(editor->document()->firstBlock().layout()->preeditAreaText(), QStringLiteral("zhong"));
    // The "0" inserted in front moves the composing caret from 1 to 2, after "a". The commit then
    // lands there: "0ab" becomes "0a中文b" and the caret goes to 4.
    editor->controller()->updateSelection(Selection::collapsed(2));
    // A default event has an empty preedit string, so sending it with a commit string also ends
    // the composition.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中文"));
    QCoreApplication::sendEvent(editor.get(), &commit);
    EXPECT_EQ(editor->controller()->document(), Delta().insert("0a中文b\n"));
    EXPECT_EQ(editor->controller()->selection(), Selection::collapsed(4));
    EXPECT_TRUE(editor->document()->firstBlock().layout()->preeditAreaText().isEmpty());
    expectInStep(*editor);
    // A commit over a selection replaces it.
    place(*editor, 0, 2);
    QInputMethodEvent over;
    over.setCommitString(QStringLiteral("字"));
    QCoreApplication::sendEvent(editor.get(), &over);
    EXPECT_EQ(editor->controller()->document(), Delta().insert("字中文b\n"));
}

TEST_F(RichTextEditorTest, APasteWhileComposingEndsTheCompositionAndPastesText) {
    auto editor = editorFor(Delta().insert("ab\n"), Selection::collapsed(1));
    QInputMethodEvent preedit(QStringLiteral("pin"), {});
    QCoreApplication::sendEvent(editor.get(), &preedit);
    bridge.contents.text = QStringLiteral("贴");
    // The unfinished "pin" is dropped, not committed: the result holds the pasted character
    // between "a" and "b" and nothing else.
    QTest::keyClick(editor.get(), Qt::Key_V, Qt::ControlModifier);
    pump();
    EXPECT_EQ(editor->controller()->document(), Delta().insert("a贴b\n"));
    EXPECT_TRUE(editor->document()->firstBlock().layout()->preeditAreaText().isEmpty());
    expectInStep(*editor);
}

TEST_F(RichTextEditorTest, UndoAndRedoStepBurstsAndRestoreTheSelection) {
    auto editor = editorFor(Delta().insert("ab").insertEmbed(formula("x")).insert("\n"), Selection::collapsed(2));
    QTest::keyClicks(editor.get(), "xyz");  // one burst
    // Longer than the one-second pause that ends a typing burst, so "w" starts a new step although
    // it directly follows "xyz".
    clock.advance(1500ms);
    QTest::keyClicks(editor.get(), "w");  // a step of its own, after a pause
    place(*editor, 0, 2);
    QTest::keyClick(editor.get(), Qt::Key_Backspace);  // a replaced selection
    EXPECT_EQ(editor->controller()->document(), Delta().insert("xyzw").insertEmbed(formula("x")).insert("\n"));
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->controller()->document(), Delta().insert("abxyzw").insertEmbed(formula("x")).insert("\n"));
    // Undo brings back the selection as it was before the deletion, not a caret. The widget's own
    // cursor must agree with the controller, with anchor 0 and position 2.
    EXPECT_EQ(editor->controller()->selection(), (Selection{0, 2}));
    EXPECT_EQ(editor->textCursor().anchor(), 0);
    EXPECT_EQ(editor->textCursor().position(), 2);
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->controller()->document(), Delta().insert("ab").insertEmbed(formula("x")).insert("\n"));
    EXPECT_EQ(editor->controller()->selection(), Selection::collapsed(2));
    // Three undos empty the history, so "xyz", "w" and the deletion were exactly three steps.
    EXPECT_FALSE(editor->history().canUndo());
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->controller()->document(), Delta().insert("abxyz").insertEmbed(formula("x")).insert("\n"));
    // Redo puts the caret where it was after the step: three characters typed from 2 end at 5.
    EXPECT_EQ(editor->controller()->selection(), Selection::collapsed(5));
    expectInStep(*editor);
}

TEST_F(RichTextEditorTest, FormattingIsOneStepAndShowsInTheView) {
    auto editor = editorFor(Delta().insert("one\ntwo\n"));
    // The range covers "ne", the first break at 3 and the "t" at 4. It stops before the second
    // line's break at 7.
    place(*editor, 1, 5);
    editor->formatSelection(Json{{"bold", true}, {"list", "ordered"}});
    Delta expected;
    // Bold goes on the selected characters and the list on the breaks of both lines touched,
    // including the second, which lies outside the range. The break at 3 is selected but takes no
    // bold.
    expected.insert("o").insert("ne", Json{{"bold", true}}).insert("\n", Json{{"list", "ordered"}});
    expected.insert("t", Json{{"bold", true}}).insert("wo").insert("\n", Json{{"list", "ordered"}});
    EXPECT_EQ(editor->controller()->document(), expected);
    EXPECT_NE(editor->document()->firstBlock().textList(), nullptr);
    EXPECT_EQ(editor->document()->firstBlock().textList(), editor->document()->firstBlock().next().textList());
    const Json common = editor->attributesAtSelection();
    EXPECT_EQ(common.value("bold", false), true);
    EXPECT_EQ(common.value("list", ""), "ordered");
    // One undo must take back the bold and the list together, and the view must lose its list as
    // well.
    editor->undo();
    EXPECT_EQ(editor->controller()->document(), Delta().insert("one\ntwo\n"));
    EXPECT_EQ(editor->document()->firstBlock().textList(), nullptr);
    // A collapsed caret sets what the next typed text takes.
    place(*editor, 3, 3);
    // With nothing selected there is no text to format, so the attribute waits for the next typed
    // character.
    editor->formatSelection(Json{{"italic", true}});
    QTest::keyClicks(editor.get(), "!");
    EXPECT_EQ(editor->controller()->document().slice(3, 4), Delta().insert("!", Json{{"italic", true}}));
    expectInStep(*editor);
}

TEST_F(RichTextEditorTest, CopyAndPasteBetweenEditorsKeepEmbedsAndWriteNoHtml) {
    auto source = editorFor(Delta().insert("a").insertEmbed(formula("x^2")).insert("b", Json{{"bold", true}}).insert("\n"));
    auto target = editorFor(Delta().insert("[]\n"), Selection::collapsed(1));
    place(*source, 0, 3);
    QTest::keyClick(source.get(), Qt::Key_C, Qt::ControlModifier);
    pump();
    // The bridge receives text but no HTML, yet the paste below still brings the formula and the
    // bold across.
    EXPECT_FALSE(bridge.contents.html.has_value());
    ASSERT_TRUE(bridge.contents.text.has_value());
    QTest::keyClick(target.get(), Qt::Key_V, Qt::ControlModifier);
    pump();
    EXPECT_EQ(target->controller()->document(),
              Delta().insert("[a").insertEmbed(formula("x^2")).insert("b", Json{{"bold", true}}).insert("]\n"));
    expectInStep(*target);
    // Cmd+Shift+C (or Ctrl+Shift+C) copies nothing.
    place(*target, 0, 1);
    bridge.contents = {};
    QTest::keyClick(target.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    pump();
    EXPECT_FALSE(bridge.contents.text.has_value());
    // Qt's own copy path (selection clipboard, drags) carries no HTML either.
    source->QTextEdit::copy();
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());
    // Plain text from another program pastes as text; a cut deletes.
    bridge.contents.text = QStringLiteral("外部");
    // The bridge's text is now different from what was copied above, so the paste must insert it
    // as given and not the earlier formula.
    place(*target, 0, 0);
    QTest::keyClick(target.get(), Qt::Key_V, Qt::ControlModifier);
    pump();
    EXPECT_EQ(deltaText(target->controller()->document()).left(3), QStringLiteral("外部["));
    place(*target, 0, 2);
    QTest::keyClick(target.get(), Qt::Key_X, Qt::ControlModifier);
    pump();
    EXPECT_EQ(deltaText(target->controller()->document()).left(2), QStringLiteral("[a"));
    expectInStep(*target);
}

TEST_F(RichTextEditorTest, ReadOnlyEditorsRunTheCopyActionTheyAreGivenAndEditNothing) {
    auto editor = editorFor(Delta().insert("abc\n"));
    editor->setEditorReadOnly(true);
    std::vector<bool> copies;
    // The action gets one flag: false for a copy and true for a cut. It runs within the key event,
    // which is why no pump() is needed here.
    editor->setIntentAction(platform::richtext::editor_intents::copy, [&](bool cut) { copies.push_back(cut); });
    place(*editor, 0, 2);
    QTest::keyClicks(editor.get(), "x");
    QTest::keyClick(editor.get(), Qt::Key_Backspace);
    QTest::keyClick(editor.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(editor.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->controller()->document(), Delta().insert("abc\n"));
    // Both keys reach the action in order. The cut is passed on too, but it removes nothing from a
    // read-only document.
    EXPECT_EQ(copies, (std::vector<bool>{false, true}));
    // With input methods off, composed text cannot get in either.
    EXPECT_FALSE(editor->inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(RichTextEditorTest, ATapOnAViewCallsItAndLeavesTheCaret) {
    auto editor = editorFor(Delta().insert("ab").insertEmbed(formula("x")).insert("\n"), Selection::collapsed(0));
    editor->show();
    const QRectF rect = editor->embedRect(2);
    ASSERT_FALSE(rect.isEmpty());

    // Sent to the viewport, which receives a scroll area's mouse events and whose coordinates
    // embedRect() uses. Press and release together must count as one tap and must not move the
    // caret to the view.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(editor->controller()->selection(), Selection::collapsed(0));
}

TEST_F(RichTextEditorTest, UnknownEmbedsAndThrowingViewsDrawTheFallbackChip) {
    auto editor = editorFor(Delta().insertEmbed(Json{{"mystery", 1}}).insertEmbed(formula("x")).insert("\n"));
    // Replaces the fixture's box builder with one that throws. "mystery" has no builder at all, so
    // the two embeds reach the fallback by different ways.
    editor->setEmbedBuilders({std::make_shared<BoxBuilder>(QStringLiteral("math"), nullptr, true)});
    auto* unknown = dynamic_cast<platform::richtext::EmbedChipView*>(editor->embedViewAt(0));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->text(), QStringLiteral("[mystery]"));
    EXPECT_NE(dynamic_cast<platform::richtext::EmbedChipView*>(editor->embedViewAt(1)), nullptr);
    // A builder that throws is reported with the embed's key and does not stop the document from
    // loading. The chips exist only in the view: the Delta below still holds both embeds
    // unchanged.
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(reports.front().context.contains(QStringLiteral("math")));
    EXPECT_EQ(editor->controller()->document(),
              Delta().insertEmbed(Json{{"mystery", 1}}).insertEmbed(formula("x")).insert("\n"));
}

TEST_F(RichTextEditorTest, TextEditedIsSignalledForTypingOnly) {
    auto editor = editorFor(Delta().insert("\n"));
    QSignalSpy edited(editor.get(), &RichTextEditor::textEdited);
    QTest::keyClicks(editor.get(), "ab");
    // One signal for each typed character. The undo and the controller's replace change the text
    // too but must leave the count at 2.
    EXPECT_EQ(edited.count(), 2);
    editor->undo();
    editor->controller()->replace(0, 0, Delta().insert("code"));
    EXPECT_EQ(edited.count(), 2);
}

TEST_F(RichTextEditorTest, LargeDocumentsAndManyEmbedsLoad) {
    Delta document;
    // The embeds take positions 0 to 9999, so 9999 below is the last of them. With the text and
    // the break the document is 210001 long.
    for (int i = 0; i < 10000; ++i) document.insertEmbed(formula("x"));
    document.insert(QString(200000, QLatin1Char('a'))).insert("\n");
    auto editor = editorFor(document);
    expectInStep(*editor);
    EXPECT_NE(editor->embedViewAt(9999), nullptr);
}

TEST_F(RichTextEditorTest, RendersEmbedsSelectionAndPlaceholderInLightAndDark) {
    for (const bool dark : {false, true}) {
        Delta document;
        document.insert("标题").insert("\n", Json{{"header", 2}});
        document.insert("公式 ").insertEmbed(formula("x")).insert(" 和 ").insert("粗体", Json{{"bold", true}});
        document.insert(" 未知 ").insertEmbed(Json{{"mystery", 1}}).insert("\n");
        document.insert("项目").insert("\n", Json{{"list", "bullet"}});
        // The heading and its break take 0 to 2, so the range 3 to 6 selects "公式 " and ends just
        // before the formula.
        auto editor = editorFor(document, Selection{3, 6});
        QPalette palette = editor->palette();
        if (dark) {
            palette.setColor(QPalette::Base, QColor(0x18, 0x18, 0x1b));
            palette.setColor(QPalette::Text, QColor(0xfa, 0xfa, 0xfa));
            palette.setColor(QPalette::AlternateBase, QColor(0x27, 0x27, 0x2a));
        }
        // Set after the content is loaded, so the palette has to take effect on an editor that
        // already has its views.
        editor->setPalette(palette);
        // A lone break is the empty document, the state in which the placeholder shows.
        auto empty = editorFor(Delta().insert("\n"));
        empty->setPlaceholderText(QStringLiteral("输入内容"));
        empty->setPalette(palette);
        EXPECT_TRUE(testing_support::saveRender(*editor, dark ? "editor_dark" : "editor_light"));
        EXPECT_TRUE(testing_support::saveRender(*empty, dark ? "editor_placeholder_dark" : "editor_placeholder_light"));
    }
}

}  // namespace
