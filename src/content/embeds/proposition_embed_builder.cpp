#include "content/embeds/proposition_embed_builder.h"

#include "content/format/plain_text.h"
#include "content/format/proposition_embeds.h"
#include "platform/ui/theme_lookup.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <optional>

namespace content::embeds {

namespace {

using platform::json::Json;

QString payloadString(const Json& payload, const char* key) {
    if (!payload.is_object()) return {};
    const auto it = payload.find(key);
    if (it == payload.end() || !it->is_string()) return {};
    return QString::fromStdString(it->get<std::string>());
}

// The payload as a map: stored as a map, or as the JSON text of one.
Json payloadMap(const Json& embed) {
    auto payload = format::propositionPayloadOfEmbed(embed);
    if (!payload) return Json::object();
    if (payload->is_string()) {
        const auto parsed = Json::parse(payload->get<std::string>(), nullptr, false);
        return parsed.is_object() ? parsed : Json::object();
    }
    return payload->is_object() ? *payload : Json::object();
}

// Whether two cards are drawn alike: the same text in the same font (what
// a measure depends on) and, for a paint, the same colours too.
bool drawnAlike(const ClueCardInputs& a, const ClueCardInputs& b, bool colours) {
    const bool text = a.displayText == b.displayText && a.emptyLabel == b.emptyLabel && a.surface == b.surface &&
                      a.emphasised == b.emphasised && a.maxLines == b.maxLines && a.font == b.font;
    if (!text || !colours) return text;
    const auto& p = a.palette;
    const auto& q = b.palette;
    return p.background == q.background && p.border == q.border && p.borderWidth == q.borderWidth &&
           p.icon == q.icon && p.text == q.text;
}

// A card picture larger than this many device pixels is painted directly.
constexpr qint64 kMaxPicturePixels = 1 << 20;

class PropositionEmbedView final : public platform::richtext::EmbedView {
public:
    PropositionEmbedView(const platform::json::Json& embed, PropositionEmbedSettings settings, QPalette palette,
                         const QWidget* editor)
        : embed_(embed), settings_(std::move(settings)), palette_(std::move(palette)), editor_(editor) {}

    [[nodiscard]] bool takesWholeLine() const override { return true; }
    // The tone changes colours only, so measuring leaves it out: finding the
    // embed's place asks the editor's layout, which is what is measuring.
    // Laying its text out is most of what a card costs, and a document asks
    // for the size on every layout and paint: the last answer is kept for
    // as long as the text, its font and the width stay.
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        auto in = inputs(false);
        if (measured_ && measured_->width == lineWidth && drawnAlike(measured_->inputs, in, false))
            return measured_->size;
        const QSizeF size = clueCardPainter().measure(in, lineWidth);
        measured_ = Measured{lineWidth, std::move(in), size};
        return size;
    }
    // Painted once into a picture at the device scale and drawn from it
    // while nothing it shows changes: a canvas repaints every card it pans.
    void paint(QPainter& painter, const QRectF& rect) const override {
        auto in = inputs(true);
        const QTransform& t = painter.worldTransform();
        const double scale = t.m11() * (painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
        const QSize pixels(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale)));
        const bool pictured = t.type() <= QTransform::TxScale && t.m11() == t.m22() && scale > 0 && !pixels.isEmpty() &&
                              qint64(pixels.width()) * pixels.height() <= kMaxPicturePixels;
        if (!pictured) {
            clueCardPainter().paint(painter, rect, in);
            return;
        }
        // The picture is scaled by the painter, not by a pixel ratio: a
        // pixmap's ratio below 1 (a zoomed-out canvas) is not honoured, and
        // the card came out at full size cut to its small rectangle.
        if (!picture_ || picture_->pixmap.size() != pixels || picture_->scale != scale ||
            !drawnAlike(picture_->inputs, in, true)) {
            QPixmap pixmap(pixels);
            pixmap.fill(Qt::transparent);
            QPainter inner(&pixmap);
            inner.setRenderHints(painter.renderHints());
            inner.scale(scale, scale);
            clueCardPainter().paint(inner, QRectF(QPointF(0, 0), rect.size()), in);
            inner.end();
            picture_ = Picture{std::move(pixmap), scale, std::move(in)};
        }
        const QSizeF drawn(pixels.width() / scale, pixels.height() / scale);
        painter.drawPixmap(QRectF(rect.topLeft(), drawn), picture_->pixmap, QRectF(picture_->pixmap.rect()));
    }
    [[nodiscard]] bool hasTap() const override {
        const auto look = propositionEmbedLook(embed_, settings_);
        if (look.clueId.isEmpty()) return false;
        return settings_.context || (!settings_.readOnly && settings_.onEditEmptyProposition);
    }
    void tap(qint64) override {
        const auto look = propositionEmbedLook(embed_, settings_);
        if (look.clueId.isEmpty()) return;
        if (!settings_.readOnly && settings_.onEditEmptyProposition && look.isEmpty() && look.hasLedgerClue) {
            settings_.onEditEmptyProposition(look.clueId);
            return;
        }
        if (settings_.context) settings_.context->highlight(look.clueId);
    }

private:
    [[nodiscard]] ClueCardInputs inputs(bool withOccurrence) const {
        OccurrenceToneOf occurrence;
        if (withOccurrence)
            occurrence = [this](const QString& clueId) { return settings_.context->occurrenceTone(clueId, *this, editor_); };
        const auto look = propositionEmbedLook(embed_, settings_, occurrence);
        const auto& theme = lookup_.themeFor(palette_);
        ClueCardInputs in;
        in.displayText = look.displayText;
        in.emptyLabel = look.emptyLabel;
        in.palette = propositionCardPalette(theme, look.selected, look.tone, PropositionCardSurface::editableEmbed);
        in.emphasised = look.selected;
        if (look.isEmpty()) in.palette.text = theme.colors.mutedForeground;
        return in;
    }

    platform::json::Json embed_;
    PropositionEmbedSettings settings_;
    QPalette palette_;
    const QWidget* editor_ = nullptr;
    mutable platform::ui::ThemeLookupCache lookup_;
    struct Measured {
        double width;
        ClueCardInputs inputs;
        QSizeF size;
    };
    struct Picture {
        QPixmap pixmap;
        double scale;
        ClueCardInputs inputs;
    };
    mutable std::optional<Measured> measured_;
    mutable std::optional<Picture> picture_;
};

}  // namespace

PropositionEmbedLook propositionEmbedLook(const Json& embed, const PropositionEmbedSettings& settings,
                                          const OccurrenceToneOf& occurrenceOf) {
    PropositionEmbedLook look;
    const Json payload = payloadMap(embed);
    look.clueId = format::propositionIdOfEmbedValue(payload).value_or(QString());
    QString payloadText = payloadString(payload, "plainText");
    if (payloadText.isEmpty()) payloadText = payloadString(payload, "text");
    QString payloadContent = payloadString(payload, "contentDelta");
    if (payloadContent.trimmed().isEmpty() || format::deltaJsonToPlainText(payloadContent).trimmed().isEmpty())
        payloadContent.clear();
    const auto payloadDisplay = [&]() -> std::optional<QString> {
        if (!payloadContent.isEmpty()) return payloadContent;
        if (!payloadText.trimmed().isEmpty()) return payloadText.trimmed();
        return std::nullopt;
    };

    const auto* context = settings.context.get();
    const auto ledger = context && !look.clueId.isEmpty() ? context->ledgerClue(look.clueId) : std::nullopt;
    look.hasLedgerClue = ledger.has_value();
    if (!ledger) look.displayText = payloadDisplay();
    else if (ledger->displayText && !ledger->displayText->isEmpty()) look.displayText = ledger->displayText;
    else look.displayText = payloadDisplay();

    look.selected = context && !look.clueId.isEmpty() && context->isHighlighted(look.clueId);
    if (!look.selected && context) {
        const auto origin = ledger ? context->originSegmentId(look.clueId) : std::nullopt;
        const auto current = context->currentSegmentId();
        const auto occurrence =
            occurrenceOf && !look.clueId.isEmpty() ? occurrenceOf(look.clueId) : std::optional<PropositionCardTone>();
        if (occurrence)
            // A clue that starts in another segment is reused here whatever
            // its place among this segment's embeds.
            look.tone = origin && origin != current ? PropositionCardTone::reuse : *occurrence;
        else if (ledger && (settings.showOriginTone || !settings.readOnly))
            look.tone = propositionCardToneFor(origin, current);
    }
    if (!look.hasLedgerClue) look.emptyLabel = QStringLiteral("（未知线索）");
    else look.emptyLabel = settings.readOnly ? QStringLiteral("（空线索）") : QStringLiteral("点击填写线索");
    return look;
}

QString PropositionEmbedBuilder::plainText(const Json& embed) const {
    const auto look = propositionEmbedLook(embed, settings_);
    if (look.isEmpty()) return look.emptyLabel;
    return format::deltaJsonToPlainText(*look.displayText);
}

std::unique_ptr<platform::richtext::EmbedView> PropositionEmbedBuilder::build(
    const platform::richtext::EmbedViewContext& context) const {
    return std::make_unique<PropositionEmbedView>(context.embed, settings_, context.palette, context.editor);
}

}  // namespace content::embeds
