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
    PropositionEmbedView(const platform::json::Json& embed, PropositionEmbedSettings settings, QPalette palette)
        : embed_(embed), settings_(std::move(settings)), palette_(std::move(palette)) {}

    [[nodiscard]] bool takesWholeLine() const override { return true; }
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        return clueCardPainter().measure(inputs(), lineWidth);
    }
    void paint(QPainter& painter, const QRectF& rect) const override {
        clueCardPainter().paint(painter, rect, inputs());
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
    [[nodiscard]] ClueCardInputs inputs() const {
        const auto look = propositionEmbedLook(embed_, settings_);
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
    mutable platform::ui::ThemeLookupCache lookup_;
};

}  // namespace

PropositionEmbedLook propositionEmbedLook(const Json& embed, const PropositionEmbedSettings& settings) {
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
    if (!look.selected && context && ledger && (settings.showOriginTone || !settings.readOnly))
        look.tone = propositionCardToneFor(context->originSegmentId(look.clueId), context->currentSegmentId());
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
    return std::make_unique<PropositionEmbedView>(context.embed, settings_, context.palette);
}

}  // namespace content::embeds
