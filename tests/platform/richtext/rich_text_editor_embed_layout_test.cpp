// Where the editor lays out embeds that are wider or taller than the text
// around them: no blank band may open above a view, and a view is drawn
// where its rectangle says.
#include "platform/richtext/rich_text_editor.h"

#include "platform/async/virtual_time_test.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::EmbedBuilder;
using platform::richtext::EmbedView;
using platform::richtext::EmbedViewContext;
using platform::richtext::RichTextController;
using platform::richtext::RichTextEditor;
using platform::richtext::Selection;

const QColor kFill(0x33, 0x66, 0xcc);

// {"table": …} takes the whole line at 200 px high; {"image": …} is a
// 640 × 360 picture that narrows to the width offered. "hosted" in the value
// shows the view as a widget, anything else paints it.
class BlockView : public EmbedView {
public:
    BlockView(bool wholeLine, bool hosted) : wholeLine_(wholeLine), widget_(hosted ? new QWidget : nullptr) {
        if (widget_) widget_->setStyleSheet(QStringLiteral("background: #3366cc"));
    }
    ~BlockView() override { delete widget_; }
    [[nodiscard]] bool takesWholeLine() const override { return wholeLine_; }
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        if (wholeLine_) return {lineWidth, 200};
        const double width = std::min(640.0, lineWidth);
        return {width, width * 360 / 640};
    }
    void paint(QPainter& painter, const QRectF& rect) const override { painter.fillRect(rect, kFill); }
    [[nodiscard]] QWidget* hostedWidget() override { return widget_; }

private:
    bool wholeLine_;
    QWidget* widget_;
};

class BlockBuilder : public EmbedBuilder {
public:
    explicit BlockBuilder(QString key) : key_(std::move(key)) {}
    [[nodiscard]] QString key() const override { return key_; }
    [[nodiscard]] QString plainText(const Json&) const override { return {}; }
    [[nodiscard]] std::unique_ptr<EmbedView> build(const EmbedViewContext& context) const override {
        return std::make_unique<BlockView>(key_ == QLatin1String("table"), context.embed[key_.toStdString()] == "hosted");
    }

private:
    QString key_;
};

class RichTextEmbedLayoutTest : public async_testing::VirtualTimeTest {
protected:
    std::unique_ptr<RichTextEditor> shownEditor(const Delta& document, int width) {
        auto editor = std::make_unique<RichTextEditor>(RichTextController::create(document, Selection::collapsed(0)));
        editor->setEmbedBuilders(
            {std::make_shared<BlockBuilder>(QStringLiteral("table")), std::make_shared<BlockBuilder>(QStringLiteral("image"))});
        editor->resize(width, 700);
        editor->show();
        QTest::qWait(20);
        return editor;
    }

    // A line's top and bottom in viewport coordinates.
    static std::pair<double, double> lineSpan(const RichTextEditor& editor, int blockNumber, int lineNumber = 0) {
        const QTextBlock block = editor.document()->findBlockByNumber(blockNumber);
        const QTextLine line = block.layout()->lineAt(lineNumber);
        const double top = block.layout()->position().y() + line.y() - editor.verticalScrollBar()->value();
        return {top, top + line.height()};
    }

    static QColor pixelAt(RichTextEditor& editor, QPointF point) {
        QImage image(editor.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        editor.viewport()->render(&image);
        return image.pixelColor(point.toPoint());
    }

    // As a painter of the document alone draws it (a card showing a field).
    static QColor documentPixelAt(RichTextEditor& editor, QPointF point) {
        QImage image(editor.document()->size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        editor.document()->documentLayout()->draw(&painter, {});
        painter.end();
        return image.pixelColor(point.toPoint());
    }

    static void expectWidgetOver(const RichTextEditor& editor, const QRectF& rect) {
        const auto widgets = editor.viewport()->findChildren<QWidget*>();
        ASSERT_EQ(widgets.size(), 1);
        EXPECT_EQ(widgets.front()->geometry(), rect.toAlignedRect());
        EXPECT_TRUE(widgets.front()->isVisible());
    }
};

// A table put at the end of a line of text ("text{table}\n"): the document
// would wrap it onto a line of its own and still grow the text's line to the
// table's height. It stands right below the text instead, across the line,
// with the next line right below it; once the text before it goes it takes
// its line as usual, and once it goes no room is left behind.
TEST_F(RichTextEmbedLayoutTest, AWholeLineViewAfterTextStandsRightBelowItWithNoBand) {
    for (const char* kind : {"hosted", "painted"}) {
        SCOPED_TRACE(kind);
        auto editor = shownEditor(Delta().insert("正文一行").insertEmbed(Json{{"table", kind}}).insert("\n之后\n"), 480);
        const auto [textTop, textBottom] = lineSpan(*editor, 0);
        EXPECT_LT(textBottom - textTop, 40);
        const QRectF below = editor->embedRect(4);
        ASSERT_FALSE(below.isEmpty());
        EXPECT_NEAR(below.top(), textBottom, 1);
        EXPECT_NEAR(below.height(), 200, 0.5);
        EXPECT_GT(below.width(), 400);
        EXPECT_NEAR(lineSpan(*editor, 1).first, below.bottom(), 1);
        EXPECT_EQ(pixelAt(*editor, below.center()), kFill);
        if (std::string_view(kind) == "hosted") expectWidgetOver(*editor, below);
        else EXPECT_EQ(documentPixelAt(*editor, editor->embedDocumentRect(4).center()), kFill);

        // Typed at the end of the text, the table stays below it.
        editor->controller()->replace(4, 0, Delta().insert("再"), Selection::collapsed(5));
        QTest::qWait(20);
        EXPECT_NEAR(editor->embedRect(5).top(), lineSpan(*editor, 0).second, 1);

        editor->controller()->replace(0, 5, Delta(), Selection::collapsed(0));
        QTest::qWait(20);
        const QRectF alone = editor->embedRect(0);
        EXPECT_NEAR(alone.top(), lineSpan(*editor, 0).first, 1);
        EXPECT_NEAR(lineSpan(*editor, 1).first, alone.bottom(), 1);
        EXPECT_EQ(pixelAt(*editor, alone.center()), kFill);
        if (std::string_view(kind) == "hosted") expectWidgetOver(*editor, alone);

        editor->controller()->replace(0, 0, Delta().insert("又"), Selection::collapsed(1));
        editor->controller()->replace(1, 1, Delta(), Selection::collapsed(1));
        QTest::qWait(20);
        EXPECT_NEAR(lineSpan(*editor, 1).first, lineSpan(*editor, 0).second, 1);
    }
}

// A table in the middle of a line ("text{table}more"), as typing on after
// a table put at a line's end leaves it: the text before it keeps its own
// height, the table stands right below it and the text after it right below
// the table, whether the table is painted or a widget.
TEST_F(RichTextEmbedLayoutTest, AWholeLineViewInsideALineOpensNoBandAboveIt) {
    for (const char* kind : {"hosted", "painted"}) {
        SCOPED_TRACE(kind);
        auto editor = shownEditor(Delta().insert("正文一行").insertEmbed(Json{{"table", kind}}).insert("\n"), 480);
        editor->controller()->replace(5, 0, Delta().insert("接着"), Selection::collapsed(7));
        QTest::qWait(20);
        const QTextLayout* layout = editor->document()->firstBlock().layout();
        ASSERT_EQ(layout->lineCount(), 3);
        const auto [textTop, textBottom] = lineSpan(*editor, 0, 0);
        EXPECT_LT(textBottom - textTop, 40);
        const QRectF table = editor->embedRect(4);
        EXPECT_NEAR(table.top(), textBottom, 1);
        EXPECT_NEAR(table.height(), 200, 0.5);
        EXPECT_GT(table.width(), 400);
        const auto [afterTop, afterBottom] = lineSpan(*editor, 0, 2);
        EXPECT_NEAR(afterTop, table.bottom(), 1);
        EXPECT_LT(afterBottom - afterTop, 40);
        EXPECT_EQ(pixelAt(*editor, table.center()), kFill);
        if (std::string_view(kind) == "hosted") expectWidgetOver(*editor, table);
        else EXPECT_EQ(documentPixelAt(*editor, editor->embedDocumentRect(4).center()), kFill);
        // The caret after the table sits on the text after it.
        EXPECT_GE(editor->cursorRect().top(), table.bottom() - 1);
    }
}

// A picture inserted after a long line of text in a wide editor, whose line
// is more than twice the picture's own width: it narrows beside the text
// like in a narrow editor, with no band above it.
TEST_F(RichTextEmbedLayoutTest, APictureInsertedAfterTextInAWideEditorSitsBesideIt) {
    const QString text = QStringLiteral("很长的一行正文，").repeated(10).left(80);
    for (const char* kind : {"hosted", "painted"}) {
        SCOPED_TRACE(kind);
        auto editor = shownEditor(Delta().insert(text).insert("\n之后\n"), 1400);
        editor->controller()->replace(80, 0, Delta().insertEmbed(Json{{"image", kind}}), Selection::collapsed(81));
        QTest::qWait(20);
        const QRectF beside = editor->embedRect(80);
        ASSERT_FALSE(beside.isEmpty());
        EXPECT_EQ(editor->document()->firstBlock().layout()->lineCount(), 1);
        EXPECT_NEAR(beside.top(), lineSpan(*editor, 0).first, 1);
        EXPECT_LE(beside.right(), editor->viewport()->width());
        EXPECT_NEAR(lineSpan(*editor, 1).first, beside.bottom(), 6);
        EXPECT_EQ(pixelAt(*editor, beside.center()), kFill);
        if (std::string_view(kind) == "hosted") expectWidgetOver(*editor, beside);
    }
}

}  // namespace
