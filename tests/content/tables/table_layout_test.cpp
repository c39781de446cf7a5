/*
 * Checks table embeds from the reading of run attributes, through measuring and laying out cells,
 * to painted pixels and the framed widget. A table comes from JSON, a TableEmbedLayout is built
 * from it with plainStyle() and a width mode, and its kind, sizes, cells or painted image are then
 * compared. The layout has its results as soon as it is constructed, so the event loop matters
 * only where a themed widget is shown before its image is saved. A content cache handed to two
 * layouts in turn is the state they share.
 */
#include "content/tables/table_embed_builder.h"
#include "content/tables/table_embed_layout.h"
#include "content/tables/table_embed_renderer.h"
#include "content/tables/table_run_style.h"

#include "content/format/table_embeds.h"
#include "platform/ui/color_contrast.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/records/seeded_tables.h"
#include "support/render_output.h"

#include "table_fixtures.h"

#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace content::tables;
using content::format::Json;
using tables_testing::tableOf;

// The text size stands in two places, on the font and in pixelSize, and both must stay at 14 for
// the fixed row heights expected below. Border, link and muted colours differ from the text
// colour, so a mix-up between them would show.
TableRenderStyle plainStyle() {
    TableRenderStyle style;
    style.text.font.setPixelSize(14);
    style.text.pixelSize = 14;
    style.text.color = Qt::black;
    style.borderColor = Qt::gray;
    style.linkColor = Qt::blue;
    style.mutedColor = Qt::darkGray;
    return style;
}

TEST(TableRunStyleTest, ColoursAndAttributeStyles) {
    // Alpha is a fraction scaled to 255 and rounded: 0.5 gives 127.5, stored as 128.
    EXPECT_EQ(parseColor(QStringLiteral("rgba(0, 0, 255, 0.5)")), QColor(0, 0, 255, 128));
    EXPECT_EQ(parseColor(QStringLiteral("#10a0FF")), QColor(0x10, 0xa0, 0xff));
    // Refused forms give no colour at all, not black: a colour name, three-digit hex, a channel
    // above 255, an alpha above 1 and the empty string.
    for (const char* bad : {"red", "#abc", "rgb(256,0,0)", "rgba(0,0,0,1.5)", ""})
        EXPECT_EQ(parseColor(QString::fromLatin1(bad)), std::nullopt) << bad;

    struct Case {
        const char* size;
        std::optional<double> pixels;
    };
    // A size is a known word or a leading number. Surrounding spaces and an incomplete unit are
    // tolerated, so "12p" still reads as 12, while an unknown word gives no size.
    const Case sizes[] = {{"small", 12}, {"large", 24}, {"huge", 36}, {"13.5px", 13.5}, {"12p", 12}, {" 15 ", 15}, {"big", std::nullopt}};
    for (const auto& c : sizes) EXPECT_EQ(runFontSize(QString::fromLatin1(c.size)), c.pixels) << c.size;

    // The base is what a run falls back to for each attribute it lacks or that cannot be read. It
    // has no background, so any background seen below comes from the run.
    RunTextStyle base{QFont(), 14, Qt::black, std::nullopt};
    const auto link = textStyleOfRunAttributes(Json{{"link", "https://x.cn"}, {"bold", true}, {"color", "#00FF00"}}, base, Qt::blue);
    EXPECT_TRUE(link.font.underline());
    EXPECT_EQ(link.font.weight(), QFont::Bold);
    EXPECT_EQ(link.color, QColor(0, 255, 0));  // colour overrides the link colour
    const auto code = textStyleOfRunAttributes(Json{{"code", true}, {"size", "huge"}}, base, Qt::blue);
    EXPECT_EQ(code.background, QColor(236, 239, 241));
    EXPECT_EQ(code.font.families().value(0), QStringLiteral("monospace"));
    EXPECT_EQ(code.pixelSize, 36);
    // Neither value can be read, so the result equals the base as a whole: a bad attribute is
    // ignored and does not reset the style.
    EXPECT_EQ(textStyleOfRunAttributes(Json{{"size", "word"}, {"color", "blue"}}, base, Qt::blue), base);
    EXPECT_EQ(runScript(Json{{"script", " super "}}), RunScript::super);
    // An alignment with no counterpart among the cell alignments falls back to start.
    EXPECT_EQ(cellAlignOf(Json{{"align", "justify"}}), CellAlign::start);
    EXPECT_EQ(cellAlignOf(Json{{"align", "right"}}), CellAlign::end);
}

TEST(TableEmbedLayoutTest, WidthModesOfAPlainTable) {
    const auto table = tables_testing::gridTable(2, 3);
    // An empty width mode asks for natural widths. The table then takes at least 360 for its three
    // columns, and equal content gives equal columns.
    const TableEmbedLayout natural(table, plainStyle(), {});
    EXPECT_EQ(natural.kind(), TableGridKind::plain);
    EXPECT_GE(natural.size().width(), 360);
    EXPECT_DOUBLE_EQ(natural.columnWidths()[0], natural.columnWidths()[2]);
    const TableEmbedLayout narrow(table, plainStyle(), {true, 200, true});
    // Fitting stops at a least column width: 264 / 3 = 88 each, so the table ends up wider than
    // the 200 it was offered.
    EXPECT_DOUBLE_EQ(narrow.size().width(), 264);
    const TableEmbedLayout wide(table, plainStyle(), {true, 600, true});
    // With enough room the offered width is split evenly: 600 / 3 = 200.
    EXPECT_EQ(wide.columnWidths(), (std::vector<double>{200, 200, 200}));
    // Natural widths keep the stored proportions.
    auto weighted = table;
    // The stored widths act as weights, not pixels: 1, 1, 2 give the last column half of the
    // table, and the whole still reaches the 360 minimum.
    weighted.colWidths = std::vector<double>{1, 1, 2};
    const TableEmbedLayout proportional(weighted, plainStyle(), {});
    EXPECT_DOUBLE_EQ(proportional.columnWidths()[2], 2 * proportional.columnWidths()[0]);
    EXPECT_GE(proportional.size().width(), 360);
}

TEST(TableEmbedLayoutTest, MergedRowsAreEstimatedFromTheKindsOfRuns) {
    const auto table = tableOf(R"({"id":"m","rows":[
        {"cells":[{"runs":[{"type":"text","text":"两行"}],"rowspan":2},{"runs":[{"type":"text","text":"a"}]}]},
        {"cells":[{"runs":[{"type":"image","alt":"x"}]}]},
        {"cells":[{"runs":[{"type":"latexDisplay","latex":"x"}]},{"runs":[]}]}]})");
    const TableEmbedLayout layout(table, plainStyle(), {});
    ASSERT_EQ(layout.kind(), TableGridKind::merged);
    // A row's height follows the kinds of runs in it: 36 for the line of text, 72 for the image,
    // 56 for the display formula. The cell without runs does not raise the last row.
    EXPECT_EQ(layout.rowHeights(), (std::vector<double>{36, 72, 56}));
    // The first cell spans two rows, so its height is their sum: 36 + 72 = 108.
    EXPECT_DOUBLE_EQ(layout.cells()[0].rect.height(), 108);
    EXPECT_DOUBLE_EQ(layout.size().width(), 240);
    // y = 50 lies in the second row, which runs from 36 to 108, and x = 130 lies past the first
    // column. That row stores a single cell, yet it is found at column 1, because the span from
    // above already holds column 0.
    const auto* hit = layout.cellAt({130, 50});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->row, 1);
    EXPECT_EQ(hit->column, 1);
}

TEST(TableEmbedLayoutTest, AnInvalidGridDrawsEveryStoredCellInTheFallback) {
    const auto irregular = tableOf(R"({"id":"i","rows":[{"cells":[{"runs":[]},{"runs":[]},{"runs":[]}]},{"cells":[{"runs":[]},{"runs":[]}]}]})");
    const TableEmbedLayout layout(irregular, plainStyle(), {});
    EXPECT_EQ(layout.kind(), TableGridKind::fallback);
    // The message counts rows and columns from 1, so the gap at row index 1, column index 2 is
    // reported as row 2, column 3.
    EXPECT_EQ(layout.structureError(), QStringLiteral("第 2 行第 3 列为空，表格网格不完整"));
    // Five stored cells plus one filler that squares off the short second row.
    EXPECT_EQ(layout.cells().size(), 6u);
    EXPECT_EQ(layout.cells()[5].cell, nullptr);  // the filler
    // A span far past the caps makes no million fillers.
    const auto huge = tableOf(R"({"id":"h","rows":[{"cells":[{"runs":[],"colspan":100000000}]}]})");
    // The span is read from the document and must not set the amount of work. The layout turns to
    // the fallback and keeps at most 1000 cells instead of one for each spanned column.
    const TableEmbedLayout capped(huge, plainStyle(), {});
    EXPECT_EQ(capped.kind(), TableGridKind::fallback);
    EXPECT_LE(capped.cells().size(), 1000u);
}

TEST(TableEmbedLayoutTest, TextMeasuresBySizeAndScriptAndFormulasFallBackToTheirSource) {
    const auto super = TableCellContent::measure({content::format::TableTextRun{"x", Json{{"script", "super"}}}}, {}, plainStyle(), {});
    const auto plain = TableCellContent::measure({content::format::TableTextRun{"x", {}}}, {}, plainStyle(), {});
    EXPECT_LT(super->size().height(), plain->size().height());
    QString longLatex;
    // The braces are never closed, so the formula cannot be typeset and its source is shown as
    // text. At about 1800 characters it needs many lines at a width of 200.
    for (int i = 0; i < 200; ++i) longLatex += QStringLiteral("\\frac{ab ");
    const auto inlineSource = TableCellContent::measure({content::format::TableInlineLatexRun{longLatex}}, {}, plainStyle(), 200.0);
    const auto displaySource = TableCellContent::measure({content::format::TableDisplayLatexRun{longLatex}}, {}, plainStyle(), 200.0);
    const double line = QFontMetricsF(plainStyle().text.font).height();
    // Heights are bounded in lines, with a pixel of slack for each. Inline source is cut at four
    // lines, while display source may run past six but not past eight.
    EXPECT_LE(inlineSource->size().height(), 4 * (line + 1));
    EXPECT_GT(displaySource->size().height(), 6 * line);
    EXPECT_LE(displaySource->size().height(), 8 * (line + 1) + 8);
    EXPECT_LE(inlineSource->size().width(), 200);
}

// A light fill an author chose in the light theme, seen in the dark one:
// the theme's light text would vanish on it.
TEST(TableEmbedLayoutTest, TextOnACellsOwnFillReadsInEitherTheme) {
    // The kept flag tells whether the theme's text colour survives on the fill or is replaced by a
    // readable one.
    struct Case {
        QColor text;
        QColor fill;
        bool kept;
    };
    const Case cases[] = {{Qt::white, QColor(0xFE, 0xF3, 0xC7), false},       // light fill, dark theme
                          {Qt::white, QColor(0x1E, 0x3A, 0x8A), true},        // dark fill, dark theme
                          {Qt::black, QColor(0xFE, 0xF3, 0xC7), true},        // light fill, light theme
                          {Qt::black, QColor(0x11, 0x18, 0x27), false},       // dark fill, light theme
                          {Qt::white, QColor(254, 243, 199, 64), true}};      // mostly see-through
    for (const auto& c : cases) {
        const QColor drawn = textColorOverFill(c.text, c.fill);
        EXPECT_EQ(drawn == c.text, c.kept) << c.fill.name(QColor::HexArgb).toStdString();
        // Contrast is checked for opaque fills alone. What a see-through fill looks like depends
        // on what lies behind it, so the ratio against its bare colour would say little.
        if (c.fill.alphaF() == 1) EXPECT_GE(platform::ui::contrastRatio(drawn, c.fill), 4.5) << c.fill.name().toStdString();
    }

    auto dark = plainStyle();
    dark.text.color = Qt::white;
    const auto table = tableOf(R"({"id":"f","rows":[{"cells":[
        {"runs":[{"type":"text","text":"读数读数读数"}],"background":"#FEF3C7"},
        {"runs":[{"type":"text","text":"读数读数读数"}]}]}]})");
    const TableEmbedLayout layout(table, dark, {});
    QImage image(layout.size().toSize(), QImage::Format_ARGB32);
    // Black plays the dark theme's page behind cells that have no fill.
    image.fill(Qt::black);
    QPainter painter(&image);
    layout.paint(painter, {}, QRectF(QPointF(), layout.size()));
    // Painting must be finished before the pixels are read.
    painter.end();
    // The darkest pixel inside each cell: the filled one has dark text on
    // its yellow, the other keeps the theme's light text on black.
    const auto darkest = [&](const QRectF& rect) {
        // Starts at white and keeps the lowest grey found. The two-pixel inset keeps border lines
        // out of the result.
        int least = 255;
        for (int y = int(rect.top()) + 2; y < int(rect.bottom()) - 2; ++y)
            for (int x = int(rect.left()) + 2; x < int(rect.right()) - 2; ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    ASSERT_EQ(layout.cells().size(), 2u);
    // The yellow fill has a grey of about 239 and white text has 255, so a value under 100 has to
    // come from dark glyphs.
    EXPECT_LT(darkest(layout.cells()[0].rect), 100);
    // The black backdrop shows through, so this cell was not given its neighbour's fill.
    EXPECT_EQ(darkest(layout.cells()[1].rect), 0);
}

TEST(TableEmbedLayoutTest, OneChangedCellIsTheOnlyOneMeasuredAgain) {
    auto table = tableOf(testing_support::mergedGridTableJson(30).dump().c_str());
    auto cache = std::make_shared<TableCellContentCache>();
    const TableEmbedLayout cold(table, plainStyle(), {}, cache);
    const int measured = cache->measured();
    EXPECT_GT(measured, 700);  // equal cells share one measure
    // std::get throws unless the run holds text, so this cell must be a text cell in the generated
    // grid.
    std::get<content::format::TableTextRun>(table.rows[7].cells[4].runs[0]).text += QStringLiteral("!");
    const TableEmbedLayout warm(table, plainStyle(), {}, cache);
    // The cache outlives the first layout and is found by content: the unchanged cells are served
    // from it, and the new text costs exactly one measure.
    EXPECT_EQ(cache->measured(), measured + 1);
}

// Every seeded shape and a run of random table JSON lay out and paint.
TEST(TableEmbedLayoutTest, BrokenAndRandomTablesNeverCrash) {
    QImage image(400, 300, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (const auto& seeded : testing_support::seededTables()) {
        const auto text = content::format::tableJsonOfEmbedValue(seeded.insert);
        ASSERT_TRUE(text) << seeded.name.toStdString();
        const auto table = content::format::TableEmbedData::parse(*text);
        // One seed is unreadable on purpose. A parse failure on another seed is a test failure.
        if (!table) {
            EXPECT_EQ(seeded.name, QStringLiteral("unreadable"));
            continue;
        }
        for (const bool fit : {false, true}) {
            const TableEmbedLayout layout(*table, plainStyle(), {fit, 300, fit});
            layout.paint(painter, {0, 0}, QRectF(0, 0, 400, 300));
        }
    }
    // The fixed seed yields the same tables on each run, so a crash can be repeated.
    std::mt19937 random(7);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Wrong types, zero, negative, fractional and very large values go wherever a span, colour or
    // width is expected. The picks below use pick(8), which must match the length of this list.
    const Json values[] = {Json(1), Json(0), Json(-3), Json("2"), Json(2.5), Json(nullptr), Json("#GGGGGG"), Json(100000)};
    for (int round = 0; round < 300; ++round) {
        Json rows = Json::array();
        for (int r = 0, n = 1 + pick(4); r < n; ++r) {
            Json cells = Json::array();
            for (int c = 0, m = 1 + pick(4); c < m; ++c) {
                // About half of the cells carry inline LaTeX with an open brace, which takes the
                // path for formulas that cannot be typeset.
                Json cell = {{"runs", Json::array({{{"type", pick(2) ? "text" : "latexInline"}, {"text", "t"}, {"latex", "\\frac{"}}})}};
                if (pick(3) == 0) cell["colspan"] = values[pick(8)];
                if (pick(3) == 0) cell["rowspan"] = values[pick(8)];
                if (pick(4) == 0) cell["background"] = values[pick(8)];
                if (pick(4) == 0) cell["borders"] = {{"top", {{"color", values[pick(8)]}, {"widthPt", values[pick(8)]}}}};
                cells.push_back(cell);
            }
            rows.push_back({{"cells", cells}});
        }
        Json table = {{"id", "r"}, {"rows", rows}};
        if (pick(3) == 0) table["colWidths"] = Json::array({values[pick(8)], values[pick(8)]});
        const auto read = content::format::TableEmbedData::fromJson(table);
        // Refusing a table is a valid outcome. One that is accepted must lay out, paint and have a
        // finite width.
        if (!read) continue;
        const TableEmbedLayout layout(*read, plainStyle(), {pick(2) == 0, 320, pick(2) == 0});
        layout.paint(painter, {0, 0}, QRectF(0, 0, 400, 300));
        EXPECT_TRUE(std::isfinite(layout.size().width()));
    }
}

// The seeded tables as an editor shows them, in the theme LORVAN_RENDER_THEME names.
TEST(TableEmbedRendererTest, RendersTheSeededTables) {
    const bool dark = qEnvironmentVariable("LORVAN_RENDER_THEME") == QStringLiteral("dark");
    platform::ui::ThemeScope scope(platform::ui::themePreset(platform::ui::AccentPreset::blue,
                                                             dark ? platform::ui::Brightness::dark : platform::ui::Brightness::light));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    for (const auto& seeded : testing_support::seededTables()) {
        // The large merged table is rendered on its own further down.
        if (seeded.name == QStringLiteral("merged-30")) continue;
        const auto text = content::format::tableJsonOfEmbedValue(seeded.insert);
        const auto table = text ? content::format::TableEmbedData::parse(*text) : std::nullopt;
        if (!table) continue;
        auto* renderer = new TableEmbedRenderer;
        renderer->setTable(*table);
        layout->addWidget(renderer, 0, Qt::AlignLeft);
    }
    scope.setChild(column);
    scope.resize(900, 1100);
    scope.show();
    // Lets the pending show and layout events run, so the saved image holds the laid-out column.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testing_support::saveRender(scope, dark ? QStringLiteral("tables-dark") : QStringLiteral("tables-light")));

    // The merged 30 × 30 one, fitted, and the builder's frame around it.
    const auto merged = content::format::TableEmbedData::parse(
        *content::format::tableJsonOfEmbedValue(testing_support::seededTableInsert(QStringLiteral("merged-30"))));
    TableEmbedRenderer renderer;
    // This renderer stands outside the theme scope and would not inherit its palette, so it is
    // handed over.
    renderer.setPalette(scope.palette());
    renderer.setTable(*merged);
    renderer.setWidthMode({true, 880, true});
    // The size hint is taken last, after the table and the width mode are set.
    renderer.resize(renderer.sizeHint());
    EXPECT_TRUE(testing_support::saveRender(renderer, dark ? QStringLiteral("table-merged-dark") : QStringLiteral("table-merged-light")));
}

TEST(TableEmbedBuilderTest, FrameShowsTheHintOrTheErrorAndTapsOnlyWhenEditable) {
    const TableEmbedBuilder builder;
    EXPECT_EQ(builder.key(), QStringLiteral("table"));
    platform::richtext::EmbedViewContext context;
    context.embed = testing_support::seededTableInsert(QStringLiteral("2x2"));
    EXPECT_TRUE(builder.build(context)->hasTap());
    context.readOnly = true;
    EXPECT_FALSE(builder.build(context)->hasTap());
    // Editing is allowed again, so the missing tap below is due to the overlapping table and not
    // to the read-only state.
    context.readOnly = false;
    context.embed = testing_support::seededTableInsert(QStringLiteral("overlap"));
    EXPECT_FALSE(builder.build(context)->hasTap());
    context.embed = testing_support::seededTableInsert(QStringLiteral("unreadable"));
    const auto broken = builder.build(context);
    EXPECT_FALSE(broken->hasTap());
    // An unreadable table still takes up room, so its error can be seen in the text.
    EXPECT_GT(broken->size(300).height(), 0);
    EXPECT_EQ(builder.plainText(testing_support::seededTableInsert(QStringLiteral("wide"))), QStringLiteral("[表格: 六列宽表]"));
    registerTableRenderer();
    EXPECT_NE(content::embeds::tableEmbedBuilder(), nullptr);
}

}  // namespace
