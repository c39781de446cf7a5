#include "content/tables/table_embed_builder.h"

#include "content/format/table_embeds.h"
#include "content/tables/table_embed_layout.h"
#include "content/tables/table_embed_renderer.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/theme_lookup.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

namespace content::tables {

namespace format = content::format;

namespace {

constexpr double kFramePadding = 8;
constexpr double kCaptionGap = 6;
constexpr double kHintSize = 12;
const QString kUnreadable = QStringLiteral("表格渲染错误：无法解析表格数据");

// One line of text in the frame.
struct FrameLine {
    QString text;
    QFont font;
    QColor color;
    double height = 0;
};

class TableEmbedView : public platform::richtext::EmbedView {
public:
    TableEmbedView(const platform::richtext::EmbedViewContext& context, const content::embeds::TableEmbedBuilderInputs& inputs)
        : editor_(context.editor), inputs_(inputs) {
        const auto theme = platform::ui::themeForPalette(context.palette);
        const QString type = platform::richtext::embedKeyOf(context.embed);
        const auto text = format::tableJsonOfEmbedValue(context.embed);
        const auto table = text ? format::TableEmbedData::parse(*text) : std::nullopt;
        QFont base = context.font;
        if (!table || table->rows.empty()) {
            lines_.push_back(line(kUnreadable, base, theme->colors.destructive));
            return;
        }
        if (table->caption) {
            QFont caption = base;
            caption.setWeight(QFont::DemiBold);
            lines_.push_back(line(*table->caption, caption, theme->colors.mutedForeground, kCaptionGap));
        }
        TableRenderStyle style;
        style.text.font = base;
        style.text.font.setPixelSize(14);
        style.text.pixelSize = 14;
        style.text.color = context.palette.color(QPalette::Text);
        style.borderColor = theme->colors.border;
        style.linkColor = theme->colors.primary;
        style.mutedColor = theme->colors.mutedForeground;
        style.previewUrls = inputs.previewUrls;
        style.relayout = [this] { requestLayout(); };
        layout_ = std::make_unique<TableEmbedLayout>(*table, std::move(style), TableWidthMode{});
        if (const auto& error = layout_->structureError()) {
            QFont italic = base;
            italic.setItalic(true);
            lines_.push_back(line(QStringLiteral("表格结构异常：") + *error, italic, theme->colors.mutedForeground));
        }
        tappable_ = !context.readOnly && inputs.editable && !layout_->structureError();
        if (tappable_) {
            QFont hint = base;
            hint.setPixelSize(int(kHintSize));
            hint_ = line(table->hasMergedCells() ? QStringLiteral("点击编辑表题") : QStringLiteral("点击编辑表格"), hint,
                         theme->colors.mutedForeground);
        }
    }

    [[nodiscard]] bool takesWholeLine() const override { return true; }
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        double height = 2 * kFramePadding;
        for (const auto& l : lines_) height += l.height;
        if (layout_) height += layout_->size().height() + 1;
        if (hint_) height += hint_->height;
        return {std::max(lineWidth, 1.0), height};
    }

    void paint(QPainter& painter, const QRectF& rect) const override {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        double y = rect.top() + kFramePadding;
        for (const auto& l : lines_) y = paintLine(painter, l, rect.left(), y, rect.width());
        if (layout_) {
            // Wider than the line: the rest is cut at the line's end (the
            // node editors' frame scrolls it sideways).
            layout_->paint(painter, {rect.left() + 0.5, y + 0.5}, rect);
            y += layout_->size().height() + 1;
        }
        if (hint_) paintLine(painter, *hint_, rect.left(), y, rect.width());
        painter.restore();
    }

    [[nodiscard]] bool hasTap() const override { return tappable_; }
    void tap(qint64 offset) override {
        auto* editor = qobject_cast<platform::richtext::RichTextEditor*>(editor_.data());
        if (!editor || !tappable_) return;
        platform::async::startDetached(
            content::embeds::openTableEmbedEditor(editor, {editor->controller(), offset}, inputs_.previewUrls,
                                                  inputs_.resolveImage),
            QStringLiteral("a tap on a table"));
    }

private:
    static FrameLine line(QString text, QFont font, QColor color, double gapBelow = 0) {
        const double height = QFontMetricsF(font).height() + gapBelow;
        return {std::move(text), std::move(font), std::move(color), height};
    }
    static double paintLine(QPainter& painter, const FrameLine& l, double x, double y, double width) {
        painter.setFont(l.font);
        painter.setPen(l.color);
        painter.drawText(QRectF(x, y, width, l.height), Qt::AlignLeft | Qt::AlignTop,
                         QFontMetricsF(l.font).elidedText(l.text, Qt::ElideRight, width));
        return y + l.height;
    }

    QPointer<QWidget> editor_;
    content::embeds::TableEmbedBuilderInputs inputs_;
    std::vector<FrameLine> lines_;
    std::optional<FrameLine> hint_;
    std::unique_ptr<TableEmbedLayout> layout_;
    bool tappable_ = false;
};

}  // namespace

TableEmbedBuilder::TableEmbedBuilder(content::embeds::TableEmbedBuilderInputs inputs) : inputs_(std::move(inputs)) {}

QString TableEmbedBuilder::key() const { return QStringLiteral("table"); }

QString TableEmbedBuilder::plainText(const platform::richtext::Json& embed) const {
    const auto text = format::tableJsonOfEmbedValue(embed);
    return format::tablePlainText(text ? format::TableEmbedData::parse(*text) : std::nullopt);
}

std::unique_ptr<platform::richtext::EmbedView> TableEmbedBuilder::build(
    const platform::richtext::EmbedViewContext& context) const {
    return std::make_unique<TableEmbedView>(context, inputs_);
}

void registerTableRenderer() {
    content::embeds::registerTableEmbedBuilderFactory([](const content::embeds::TableEmbedBuilderInputs& inputs) {
        return std::make_shared<const TableEmbedBuilder>(inputs);
    });
}

}  // namespace content::tables
