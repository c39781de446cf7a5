/*
 * Measures and paints what a table cell holds. Each run becomes a Box through textBox, formulaBox
 * or imageBox; measure sets the boxes in lines, aligns them and keeps them as positioned items,
 * which paint then draws without laying anything out again. TableCellContentCache first fits the
 * text colour to the cell's fill, then shares one measured content between cells whose runs, block
 * attributes, style and width give the same key. lineSideOf stands apart and reads one side of a
 * border.
 */
#include "content/tables/table_cell_content.h"

#include "content/format/table_run_attributes.h"
#include "platform/math/math_renderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace content::tables {

namespace format = content::format;

namespace {

// Text of an unbounded cell is laid out as if this wide, so that it keeps
// its natural width.
constexpr double kUnboundedWidth = 1e6;
constexpr int kInlineSourceLines = 4;
constexpr int kDisplaySourceLines = 8;

// A measured run: its size and the function that draws it into the rectangle it is given. The
// function captures what it needs, because it may run after the run and the style it was made from
// are gone.
struct Box {
    QSizeF size;
    std::function<void(QPainter&, const QRectF&)> paint;
};

// A text laid out in lines within `width`; at most `maxLines`, the last one
// cut with an ellipsis.
std::shared_ptr<QTextLayout> layoutText(const QString& text, const QFont& font, double width, int maxLines,
                                        double* outWidth, double* outHeight) {
    // QTextLayout breaks lines at the line separator, not at '\n'. One character replaces one
    // character, so positions in the layout are also positions in `text`, which the cut below
    // relies on.
    auto layout = std::make_shared<QTextLayout>(QString(text).replace(u'\n', QChar::LineSeparator), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    double widest = 0;
    int lines = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        // An invalid line means that the text is used up.
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition({0, y});
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        // With maxLines 0 the lines are not counted, and neither this limit nor the cut below
        // applies.
        if (maxLines > 0 && ++lines == maxLines) break;
    }
    layout->endLayout();
    // Reaching the limit is not enough, since the text may end exactly there. With 4 lines allowed
    // and 200 characters, a fourth line ending at 80 is a cut; one ending at 200 is not.
    const bool cut = maxLines > 0 && lines == maxLines && layout->lineAt(lines - 1).textStart() +
                                                                 layout->lineAt(lines - 1).textLength() < text.size();
    if (cut) {
        // Lay the text out again with its last line elided.
        const auto last = layout->lineAt(lines - 1);
        // The finished lines stay as they are; everything from the start of the last line on is
        // shortened to one width.
        const QString head = text.left(last.textStart());
        const QString tail = QFontMetricsF(font).elidedText(text.mid(last.textStart()), Qt::ElideRight, width);
        return layoutText(head + tail, font, width, maxLines + 1, outWidth, outHeight);
    }
    *outWidth = widest;
    *outHeight = y;
    return layout;
}

// Superscript and subscript are drawn at three quarters of the size and moved up or down. At 16
// pixels the font becomes 12, and the shift is -5.6 for superscript or 2.4 for subscript. The
// shift applies to drawing alone: the box size and the background keep to the unshifted rectangle.
Box textBox(const QString& text, const RunTextStyle& style, RunScript script, double width) {
    RunTextStyle drawn = style;
    double shift = 0;
    if (script != RunScript::none) {
        // A style without a pixel size counts as 14 pixels, as it does in formulaBox.
        const double size = style.pixelSize > 0 ? style.pixelSize : 14;
        drawn.font.setPixelSize(std::max(1, int(std::lround(0.75 * size))));
        shift = script == RunScript::super ? -0.35 * size : 0.15 * size;
    }
    double w = 0;
    double h = 0;
    auto layout = layoutText(text, drawn.font, width, 0, &w, &h);
    Box box;
    box.size = {w, h};
    box.paint = [layout, drawn, shift](QPainter& painter, const QRectF& rect) {
        if (drawn.background) painter.fillRect(rect, *drawn.background);
        painter.setPen(drawn.color);
        layout->draw(&painter, rect.topLeft() + QPointF(0, shift));
    };
    return box;
}

// A display formula is set 2 pixels larger than the text, with 4 pixels of space above and below;
// an inline one has the text's size and no space.
Box formulaBox(const QString& latex, bool display, const TableRenderStyle& style, double width) {
    const double base = style.text.pixelSize > 0 ? style.text.pixelSize : 14;
    const double size = display ? base + 2 : base;
    const double padding = display ? 4 : 0;
    const auto result = platform::math::mathRenderer().layout(
        latex, display ? platform::math::MathStyle::display : platform::math::MathStyle::text);
    Box box;
    if (!result.ok()) {
        // The renderer refused it: the source, cut after a few lines.
        double w = 0;
        double h = 0;
        const int lines = display ? kDisplaySourceLines : kInlineSourceLines;
        // The source wraps at 240 at most, because a cell without a width limit would otherwise
        // put it on one very long line.
        auto layout = layoutText(latex, style.text.font, std::min(width, 240.0), lines, &w, &h);
        box.size = {w, h + 2 * padding};
        box.paint = [layout, color = style.text.color, padding](QPainter& painter, const QRectF& rect) {
            painter.setPen(color);
            layout->draw(&painter, rect.topLeft() + QPointF(0, padding));
        };
        return box;
    }
    auto layout = result.layout();
    const auto metrics = layout->metrics(size);
    // A formula wider than the cell is scaled down to fit, never up.
    const double scale = metrics.width > width && metrics.width > 0 ? width / metrics.width : 1.0;
    // The padding is left out of the scaling. A display formula 400 wide, 30 high and 10 deep in a
    // width of 200 gets scale 0.5 and a box of 200 by 28: 40 * 0.5 + 8.
    box.size = {metrics.width * scale, (metrics.height + metrics.depth) * scale + 2 * padding};
    box.paint = [layout, metrics, scale, size, padding, color = style.text.color](QPainter& painter, const QRectF& rect) {
        painter.save();
        // The move comes before the scaling, so the padding keeps its full size. The baseline
        // given to the layout lies metrics.height below the top, in unscaled units.
        painter.translate(rect.left(), rect.top() + padding);
        painter.scale(scale, scale);
        layout->paint(painter, {0, metrics.height}, size, color);
        painter.restore();
    };
    return box;
}

Box imageBox(const format::TableImageRun& run, const TableRenderStyle& style, std::optional<double> maxWidth) {
    TableImageRunRequest request;
    request.run = run;
    request.previewUrls = style.previewUrls;
    request.pendingImage = style.pendingImage;
    // An image in a cell without a width limit gets 240, not the huge width used for text. That is
    // why the optional width is passed down to here.
    request.maxWidth = maxWidth.value_or(240);
    request.font = style.text.font;
    request.mutedColor = style.mutedColor;
    request.relayout = style.relayout;
    auto paintable = style.imagePaintables ? style.imagePaintables->get(request) : tableImageRunFactory().create(request);
    Box box;
    // The paintable may report a larger size than was asked for; the box is held to the request's
    // limits.
    box.size = paintable->size().boundedTo({request.maxWidth, request.maxHeight});
    box.paint = [paintable](QPainter& painter, const QRectF& rect) { paintable->paint(painter, rect); };
    return box;
}

Box boxOfRun(const format::TableCellRun& run, const TableRenderStyle& style, std::optional<double> maxWidth) {
    const double width = maxWidth.value_or(kUnboundedWidth);
    if (const auto* text = std::get_if<format::TableTextRun>(&run))
        return textBox(text->text, textStyleOfRunAttributes(text->attributes, style.text, style.linkColor),
                       runScript(text->attributes), width);
    if (const auto* inlineRun = std::get_if<format::TableInlineLatexRun>(&run))
        return formulaBox(inlineRun->latex, false, style, width);
    if (const auto* display = std::get_if<format::TableDisplayLatexRun>(&run))
        return formulaBox(display->latex, true, style, width);
    // The three other kinds have returned above, so std::get finds an image here.
    return imageBox(std::get<format::TableImageRun>(run), style, maxWidth);
}

}  // namespace

CellAlign cellAlignOf(const std::optional<format::Json>& blockAttributes) {
    // A missing value or one of another type gives the start alignment, so a malformed cell still
    // gets laid out.
    if (!blockAttributes || !blockAttributes->is_object()) return CellAlign::start;
    const auto it = blockAttributes->find("align");
    if (it == blockAttributes->end() || !it->is_string()) return CellAlign::start;
    const auto align = it->get<std::string>();
    if (align == "center") return CellAlign::center;
    if (align == "right") return CellAlign::end;
    return CellAlign::start;  // "justify" and anything else
}

// Works in two passes: the boxes are first spread over lines, then placed, since alignment needs
// the widest line and vertical centring needs each line's full height.
std::shared_ptr<const TableCellContent> TableCellContent::measure(const std::vector<format::TableCellRun>& runs,
                                                                  const std::optional<format::Json>& blockAttributes,
                                                                  const TableRenderStyle& style,
                                                                  std::optional<double> maxWidth) {
    auto content = std::make_shared<TableCellContent>();
    content->align_ = cellAlignOf(blockAttributes);
    if (runs.empty()) return content;
    // A zero or negative width counts as 1, so the boxes always have a positive width to fit into.
    const double limit = maxWidth ? std::max(*maxWidth, 1.0) : kUnboundedWidth;

    struct Line {
        std::vector<std::pair<Box, double>> boxes;  // box and its x
        double width = 0;
        double height = 0;
    };
    std::vector<Line> lines(1);
    for (const auto& run : runs) {
        auto box = boxOfRun(run, style, maxWidth ? std::optional<double>(limit) : std::nullopt);
        // The first box of a line is taken whatever its width, so an oversized one leaves no empty
        // line before it. With a limit of 100, boxes of 60, 30 and 20 give x 0 and 60 on the first
        // line, and the third starts a new one because 110 exceeds 100.
        if (!lines.back().boxes.empty() && lines.back().width + box.size.width() > limit) lines.emplace_back();
        auto& line = lines.back();
        const double x = line.width;
        line.width += box.size.width();
        line.height = std::max(line.height, box.size.height());
        line.boxes.emplace_back(std::move(box), x);
    }
    double width = 0;
    for (const auto& line : lines) width = std::max(width, line.width);
    // An oversized box can make a line wider than the limit; the reported width never is.
    width = std::min(width, limit);
    double y = 0;
    for (auto& line : lines) {
        double shift = 0;
        // Lines are aligned within the content's own width, not within maxWidth. Where the widest
        // line is 90, a line of 20 is shifted by 35 for centre and by 70 for end.
        if (content->align_ == CellAlign::center) shift = (width - line.width) / 2;
        else if (content->align_ == CellAlign::end) shift = width - line.width;
        for (auto& [box, x] : line.boxes) {
            // Boxes lower than their line are centred in its height.
            const QRectF rect(x + shift, y + (line.height - box.size.height()) / 2, box.size.width(), box.size.height());
            // The paint function is moved out, so the local lines can't be drawn from after this.
            content->items_.push_back({rect, std::move(box.paint)});
        }
        y += line.height;
    }
    content->size_ = {width, y};
    return content;
}

void TableCellContent::paint(QPainter& painter, QPointF topLeft, const QRectF& clip) const {
    if (items_.empty()) return;
    painter.save();
    // Narrows the clip the painter already has instead of replacing it; save and restore keep this
    // from reaching the caller.
    painter.setClipRect(clip, Qt::IntersectClip);
    for (const auto& item : items_) {
        const QRectF rect = item.rect.translated(topLeft);
        if (rect.intersects(clip)) item.paint(painter, rect);
    }
    painter.restore();
}

namespace {

// Keys are built for every cell of every layout, so they copy the texts'
// code units as they are and write JSON only for attributes, which few
// cells have.
void appendText(QByteArray& key, char tag, const QString& text) {
    key += tag;
    // The length goes before the text so that neighbouring runs can't run together: "ab", "c" and
    // "a", "bc" give different keys, whatever characters they contain.
    const qsizetype length = text.size();
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key.append(reinterpret_cast<const char*>(text.constData()), length * qsizetype(sizeof(QChar)));
}

void appendJson(QByteArray& key, char tag, const format::Json& value) {
    key += tag;
    key += QByteArray::fromStdString(value.dump());
    // The dumped JSON has control characters escaped, so this byte can't occur within it and marks
    // its end.
    key += '\x1f';
}

// The style's image fields are left out, because a cell with an image is measured without a key.
bool sameStyle(const TableRenderStyle& a, const TableRenderStyle& b) {
    return a.text == b.text && a.linkColor == b.linkColor && a.mutedColor == b.mutedColor;
}

}  // namespace

std::shared_ptr<const TableCellContent> TableCellContentCache::get(const format::TableCell& cell,
                                                                   const TableRenderStyle& style,
                                                                   std::optional<double> maxWidth) {
    // Text without a colour of its own reads on the cell's fill.
    std::optional<TableRenderStyle> overFill;
    if (cell.background)
        if (const auto fill = parseColor(*cell.background)) {
            const QColor text = textColorOverFill(style.text.color, *fill);
            if (text != style.text.color) {
                // The style is copied only when the fill really changes the text colour. The fill
                // itself is not in the key: cells with different fills share a content as long as
                // they end up with the same colours.
                overFill = style;
                overFill->text.color = text;
                overFill->mutedColor = textColorOverFill(style.mutedColor, *fill);
            }
        }
    return measured(cell, overFill ? *overFill : style, maxWidth);
}

// The reference stays valid for the member's lifetime, but its contents change with the next
// different style, so `measured` appends it to its key at once.
const QByteArray& TableCellContentCache::styleKey(const TableRenderStyle& style) {
    // A layout asks with one style for all its cells: the font's key is made once.
    if (styleKeyOf_ && sameStyle(*styleKeyOf_, style)) return styleKey_;
    styleKeyOf_ = style;
    styleKey_ = style.text.font.key().toUtf8() + '|' + QByteArray::number(style.text.pixelSize) + '|' +
                QByteArray::number(style.text.color.rgba()) + '|' +
                (style.text.background ? QByteArray::number(style.text.background->rgba()) : QByteArray("-")) + '|' +
                QByteArray::number(style.linkColor.rgba()) + '|' + QByteArray::number(style.mutedColor.rgba()) + '|';
    return styleKey_;
}

std::shared_ptr<const TableCellContent> TableCellContentCache::measured(const format::TableCell& cell,
                                                                        const TableRenderStyle& style,
                                                                        std::optional<double> maxWidth) {
    // Image runs depend on the preview map and may change when an image
    // arrives: they are not shared.
    const bool hasImage = std::any_of(cell.runs.begin(), cell.runs.end(),
                                      [](const auto& run) { return std::holds_alternative<format::TableImageRun>(run); });
    if (hasImage) {
        // measured_ counts the real measurements: every cell with an image and every key not
        // found, but no hits.
        ++measured_;
        return TableCellContent::measure(cell.runs, cell.blockAttributes, style, maxWidth);
    }
    QByteArray key;
    key.reserve(96);
    for (const auto& run : cell.runs) {
        if (const auto* text = std::get_if<format::TableTextRun>(&run)) {
            appendText(key, 't', text->text);
            if (text->attributes) appendJson(key, 'a', *text->attributes);
        } else if (const auto* inlineRun = std::get_if<format::TableInlineLatexRun>(&run)) {
            appendText(key, 'i', inlineRun->latex);
        } else if (const auto* display = std::get_if<format::TableDisplayLatexRun>(&run)) {
            appendText(key, 'd', display->latex);
        }
    }
    // The whole attributes go into the key although measure reads only the alignment, so cells
    // that differ in another block attribute get separate entries.
    if (cell.blockAttributes) appendJson(key, 'b', *cell.blockAttributes);
    key += styleKey(style);
    // Ten significant digits: widths that differ only beyond that share an entry. "-" stands for
    // no limit and can't be mistaken for a number.
    key += maxWidth ? QByteArray::number(*maxWidth, 'g', 10) : QByteArray("-");
    if (const auto it = entries_.find(key); it != entries_.end()) return it->second;
    auto content = TableCellContent::measure(cell.runs, cell.blockAttributes, style, maxWidth);
    ++measured_;
    // A bound, not an eviction policy: a cache this big only follows a run
    // of very different tables.
    if (entries_.size() >= 20000) entries_.clear();
    // Contents are shared pointers, so one that a caller still holds outlives the clearing of the
    // cache.
    entries_.emplace(std::move(key), content);
    return content;
}

// Each field falls back separately: a side with an unreadable colour keeps its valid width, and
// the reverse. A null side, or one that is not an object, gives the default colour at width 1.
LineSide lineSideOf(const format::Json* side, const QColor& defaultColor) {
    LineSide result{defaultColor, 1};
    if (!side || !side->is_object()) return result;
    if (const auto color = side->find("color"); color != side->end() && color->is_string())
        if (const auto parsed = parseColor(QString::fromStdString(color->get<std::string>()))) result.color = *parsed;
    if (const auto width = side->find("widthPt"); width != side->end() && width->is_number()) {
        const double value = width->get<double>();
        // A widthPt of 2.5 is taken as it is; 0, a negative or a non-finite value leaves the width
        // at 1.
        if (value > 0 && std::isfinite(value)) result.width = value;
    }
    return result;
}

}  // namespace content::tables
