/*
 * Picks a builder for an embed value by its key, and supplies the chip for embeds shown as short
 * text. embedKeyOf yields the key, findEmbedBuilder looks it up in a list, and
 * FallbackEmbedBuilder by default puts the same key into an EmbedChipView. The chip's size,
 * baseline and painting share one font and padding, so they have to change together.
 */
#include "platform/richtext/embed_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace platform::richtext {

namespace {
constexpr double kChipPaddingX = 6;
constexpr double kChipPaddingY = 1;
constexpr double kChipRadius = 4;
}  // namespace

QString embedKeyOf(const Json& embed) {
    if (!embed.is_object() || embed.size() != 1) return {};
    const auto first = embed.begin();
    const Json& value = first.value();
    const QString type = QString::fromStdString(first.key());
    if (type != QLatin1String("custom") || !value.is_string()) return type;
    // A custom embed is picked by the single key of its JSON text.
    Json inner;
    // {"custom": "{\"table\": 1}"} gives "table"; text that does not parse, or holds no single
    // key, gives "custom".
    try {
        inner = platform::json::parse(std::string_view(value.get_ref<const std::string&>()));
    } catch (const std::exception&) {
        return type;
    }
    if (!inner.is_object() || inner.size() != 1) return type;
    return QString::fromStdString(inner.begin().key());
}

// Null entries are skipped. The result is borrowed and lives only while a shared owner, such as
// the list, keeps the builder.
const EmbedBuilder* findEmbedBuilder(const EmbedBuilderList& builders, const QString& key) {
    for (const auto& builder : builders)
        if (builder && builder->key() == key) return builder.get();
    return nullptr;
}

// Colours are read from the palette once, so a later palette change does not reach an existing
// chip.
EmbedChipView::EmbedChipView(QString text, const QFont& font, const QPalette& palette)
    : text_(std::move(text)),
      font_(font),
      fill_(palette.color(QPalette::AlternateBase)),
      ink_(palette.color(QPalette::PlaceholderText)) {}

QSizeF EmbedChipView::size(double) const {
    const QFontMetricsF metrics(font_);
    return {metrics.horizontalAdvance(text_) + 2 * kChipPaddingX, metrics.height() + 2 * kChipPaddingY};
}

// With a font ascent of 12 and descent of 4, the chip is 18 high and its baseline is at 13.
double EmbedChipView::baseline(double) const { return QFontMetricsF(font_).ascent() + kChipPaddingY; }

void EmbedChipView::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kChipRadius, kChipRadius);
    painter.fillPath(path, fill_);
    painter.setPen(ink_);
    painter.setFont(font_);
    // drawText takes a point on the baseline, not the top-left corner.
    painter.drawText(QPointF(rect.left() + kChipPaddingX, rect.top() + baseline(rect.width())), text_);
    painter.restore();
}

FallbackEmbedBuilder::FallbackEmbedBuilder(PlainText plainText) : plainText_(std::move(plainText)) {}

QString FallbackEmbedBuilder::plainText(const Json& embed) const {
    if (plainText_) return plainText_(embed);
    const QString key = embedKeyOf(embed);
    return key.isEmpty() ? QString(QChar(0xFFFC)) : QLatin1Char('[') + key + QLatin1Char(']');
}

std::unique_ptr<EmbedView> FallbackEmbedBuilder::build(const EmbedViewContext& context) const {
    return std::make_unique<EmbedChipView>(plainText(context.embed), context.font, context.palette);
}

}  // namespace platform::richtext
