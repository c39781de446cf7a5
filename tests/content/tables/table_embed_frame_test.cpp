#include "content/tables/table_embed_builder.h"
#include "content/tables/table_embed_frame.h"
#include "content/tables/table_document.h"
#include "content/tables/table_embed_renderer.h"
#include "content/tables/table_image_run_factory.h"

#include "content/embeds/table_embed_routing.h"
#include "content/format/table_embeds.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/records/seeded_tables.h"
#include "support/render_output.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace content::tables;
using content::embeds::TableEditDialogResult;
using platform::richtext::Delta;

// An editor holding "前文" and one seeded table, as the node editors show it.
struct EditorWithTable {
    explicit EditorWithTable(const QString& table, bool onScreen = true, bool readOnly = false)
        : EditorWithTable(Delta().insert("前文\n").insertEmbed(testing_support::seededTableInsert(table)).insert("\n"),
                          onScreen, readOnly) {}
    explicit EditorWithTable(const Delta& document, bool onScreen = true, bool readOnly = false) {
        const bool dark = qEnvironmentVariable("LORVAN_RENDER_THEME") == QStringLiteral("dark");
        scope = std::make_unique<platform::ui::ThemeScope>(platform::ui::themePreset(
            platform::ui::AccentPreset::blue, dark ? platform::ui::Brightness::dark : platform::ui::Brightness::light));
        auto controller = platform::richtext::RichTextController::create(document);
        editor = new platform::richtext::RichTextEditor(controller);
        if (!onScreen) editor->setAttribute(Qt::WA_DontShowOnScreen);
        editor->setEditorReadOnly(readOnly);
        editor->setEmbedBuilders({std::make_shared<TableEmbedBuilder>()});
        scope->setChild(editor);
        scope->resize(420, 420);
        scope->show();
        QCoreApplication::processEvents();
    }
    [[nodiscard]] TableEmbedFrame* frame() const { return editor->findChild<TableEmbedFrame*>(); }

    std::unique_ptr<platform::ui::ThemeScope> scope;
    platform::richtext::RichTextEditor* editor = nullptr;
    static constexpr qint64 kTableOffset = 3;
};

void wheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers modifiers, bool* accepted) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    *accepted = event.isAccepted();
}

TEST(TableEmbedFrameTest, AWideTableScrollsSidewaysInAnEditorWhileACardCutsIt) {
    EditorWithTable shown(QStringLiteral("wide"));
    auto* frame = shown.frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    QScrollBar* bar = frame->tableScroll()->horizontalScrollBar();
    EXPECT_GT(bar->maximum(), 0) << "six columns of at least 120 are wider than the line";
    EXPECT_TRUE(bar->isVisible());
    // The embed is as high as the frame, scroll bar included.
    auto* view = shown.editor->embedViewAt(EditorWithTable::kTableOffset);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->hostedWidget(), frame);
    EXPECT_GT(view->size(400).height(), view->size(4000).height());
    EXPECT_EQ(frame->geometry(), shown.editor->embedRect(EditorWithTable::kTableOffset).toAlignedRect());

    // A vertical wheel goes on to the editor; a sideways one, or Shift with
    // the wheel, scrolls the table.
    QWidget* viewport = frame->tableScroll()->viewport();
    bool accepted = true;
    wheel(viewport, {0, -120}, Qt::NoModifier, &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(bar->value(), 0);
    wheel(viewport, {-120, 0}, Qt::NoModifier, &accepted);
    EXPECT_TRUE(accepted);
    const int once = bar->value();
    EXPECT_GT(once, 0);
    wheel(viewport, {0, -120}, Qt::ShiftModifier, &accepted);
    EXPECT_GT(bar->value(), once);
    // Over the bar itself a vertical wheel still goes on to the editor.
    const int before = bar->value();
    wheel(bar, {0, -120}, Qt::NoModifier, &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(bar->value(), before);
    EXPECT_TRUE(testing_support::saveRender(*shown.scope, qEnvironmentVariable("LORVAN_RENDER_THEME") == QStringLiteral("dark")
                                                             ? QStringLiteral("table-embed-wide-dark")
                                                             : QStringLiteral("table-embed-wide-light")));

    // A card paints its hidden editor: the table is drawn, cut at the line.
    EditorWithTable card(QStringLiteral("wide"), false);
    EXPECT_EQ(card.frame(), nullptr);
    auto* painted = card.editor->embedViewAt(EditorWithTable::kTableOffset);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->hostedWidget(), nullptr);
}

// A table inserted with the caret at the end of a line of text lands inside
// that line ("前文一行{table}\n"): it stands right below the text, across the
// line, with the next line right below it and no blank band between.
TEST(TableEmbedFrameTest, ATableInsertedAtTheEndOfATextLineStandsRightBelowIt) {
    EditorWithTable shown(Delta().insert("前文一行\n后文\n"));
    auto& controller = *shown.editor->controller();
    controller.updateSelection(platform::richtext::Selection::collapsed(4));
    ASSERT_EQ(insertTableAtSelection(controller, newDefaultTableEmbed()), 4);
    QTest::qWait(20);
    auto* frame = shown.frame();
    ASSERT_NE(frame, nullptr);
    const auto lineSpan = [&](int blockNumber) {
        const QTextBlock block = shown.editor->document()->findBlockByNumber(blockNumber);
        const QTextLine line = block.layout()->lineAt(0);
        const double top = block.layout()->position().y() + line.y() - shown.editor->verticalScrollBar()->value();
        return std::pair{top, top + line.height()};
    };
    const auto [textTop, textBottom] = lineSpan(0);
    EXPECT_LT(textBottom - textTop, 40);
    const QRectF rect = shown.editor->embedRect(4);
    EXPECT_NEAR(rect.top(), textBottom, 1);
    EXPECT_EQ(frame->geometry(), rect.toAlignedRect());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NEAR(lineSpan(1).first, rect.bottom(), 1);
    EXPECT_TRUE(testing_support::saveRender(*shown.scope, QStringLiteral("table_after_text_") +
                                                              qEnvironmentVariable("LORVAN_RENDER_THEME", "light")));
}

TEST(TableEmbedFrameTest, ATapOpensTheEditorOfThatTableAndADragDoesNot) {
    std::vector<qint64> opened;
    content::embeds::TableEditDialogs dialogs;
    dialogs.full = [&opened](QWidget*, const content::embeds::TableEmbedPlace& place, const content::format::TableEmbedData&,
                             const QMap<QString, QString>&, const content::embeds::TableImageResolver&)
        -> QCoro::Task<std::optional<TableEditDialogResult>> {
        opened.push_back(place.offset);
        co_return TableEditDialogResult::cancelled;
    };
    content::embeds::registerTableEditDialogs(dialogs);
    EditorWithTable shown(QStringLiteral("wide"));
    auto* frame = shown.frame();
    ASSERT_NE(frame, nullptr);
    QWidget* table = frame->tableScroll()->widget();
    const QPoint inside(20, 20);
    QTest::mousePress(table, Qt::LeftButton, {}, inside);
    QTest::mouseMove(table, inside + QPoint(60, 0));
    QTest::mouseRelease(table, Qt::LeftButton, {}, inside + QPoint(60, 0));
    EXPECT_TRUE(opened.empty()) << "a drag is no tap";
    QTest::mouseClick(table, Qt::LeftButton, {}, inside);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, std::vector<qint64>{EditorWithTable::kTableOffset});
    // The hint under the table is tappable too.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(10, frame->height() - 12));
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.size(), 2u);
    content::embeds::registerTableEditDialogs({});

    // Read-only: no tap, no hint.
    EditorWithTable reading(QStringLiteral("2x2"), true, true);
    ASSERT_NE(reading.frame(), nullptr);
    EXPECT_EQ(reading.frame()->cursor().shape(), Qt::ArrowCursor);
}

// Images that never load, as an address nothing answers: each paintable
// reports its failure by asking for a new layout.
class FailingImages : public TableImageRunFactory {
public:
    std::shared_ptr<TableImageRunPaintable> create(const TableImageRunRequest& request) override {
        // Past a bound the failures stop asking, so a host that loops fails
        // the test instead of hanging it.
        if (++made > 64) return std::make_shared<Failed>();
        QTimer::singleShot(0, [relayout = request.relayout] {
            if (relayout) relayout();
        });
        return std::make_shared<Failed>();
    }
    int made = 0;

private:
    struct Failed : TableImageRunPaintable {
        [[nodiscard]] QSizeF size() const override { return {40, 20}; }
        void paint(QPainter&, const QRectF&) const override {}
    };
};

// The layout made again after an image failed takes the paintables it had:
// new ones would load again, fail again and ask again, for ever.
TEST(TableImageRunsTest, AFailedImageIsNotLoadedAgainByTheLayoutItAskedFor) {
    auto images = std::make_shared<FailingImages>();
    registerTableImageRunFactory(images);
    const auto pictures = [] {
        const auto embed = testing_support::seededTableInsert(QStringLiteral("images"));
        auto table = content::format::TableEmbedData::parse(*content::format::tableJsonOfEmbedValue(embed));
        int count = 0;
        for (const auto& row : table->rows)
            for (const auto& cell : row.cells)
                for (const auto& run : cell.runs) count += std::holds_alternative<content::format::TableImageRun>(run);
        return count;
    }();
    ASSERT_GT(pictures, 0);
    const auto settle = [] {
        for (int i = 0; i < 20; ++i) QTest::qWait(5);
    };
    {
        // The editor builds its embed views more than once as it is shown;
        // once shown, nothing more is made.
        EditorWithTable shown(QStringLiteral("images"));
        settle();
        const int shownMade = images->made;
        EXPECT_EQ(shownMade % pictures, 0);
        EXPECT_LE(shownMade, 4 * pictures) << "a few builds of the view, each making its pictures once";
        settle();
        EXPECT_EQ(images->made, shownMade) << "in an editor";
    }
    images->made = 0;
    {
        TableEmbedRenderer renderer;
        renderer.setTable(*content::format::TableEmbedData::parse(
            *content::format::tableJsonOfEmbedValue(testing_support::seededTableInsert(QStringLiteral("images")))));
        settle();
        EXPECT_EQ(images->made, pictures) << "in a renderer";
    }
    registerTableImageRunFactory(nullptr);
}

}  // namespace
