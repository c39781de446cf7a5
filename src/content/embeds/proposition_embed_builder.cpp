#include "content/embeds/proposition_embed_builder.h"

#include "content/format/plain_text.h"
#include "content/format/proposition_embeds.h"
#include "platform/ui/theme_lookup.h"

#include <QPainter>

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

class PropositionEmbedView final : public platform::richtext::EmbedView {
public:
    PropositionEmbedView(const platform::json::Json& embed, PropositionEmbedSettings settings, QPalette palette,
                         const QWidget* editor)
        : embed_(embed), settings_(std::move(settings)), palette_(std::move(palette)), editor_(editor) {}

    [[nodiscard]] bool takesWholeLine() const override { return true; }
    // The tone changes colours only, so measuring leaves it out: finding the
    // embed's place asks the editor's layout, which is what is measuring.
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        return clueCardPainter().measure(inputs(false), lineWidth);
    }
    void paint(QPainter& painter, const QRectF& rect) const override {
        clueCardPainter().paint(painter, rect, inputs(true));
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
