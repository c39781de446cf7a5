#pragma once

#include "content/embeds/clue_card_painter.h"
#include "platform/richtext/embed_view.h"

#include <QString>

class QWidget;

#include <functional>
#include <memory>
#include <optional>

// The builder of clue embeds (key "proposition"): each embed drawn as a clue
// card with its highlight state, its tone and its empty label. Everything
// that needs the flow comes through ClueEmbedContext, which the flow's views
// implement over their highlight controller; without one the card shows the
// payload's text in the fallback tone and a tap does nothing.
namespace content::embeds {

// A ledger clue as the card needs it.
struct LedgerClueView {
    // The clue's display text (content Delta JSON with text, else its
    // trimmed text), none when it has neither.
    std::optional<QString> displayText;
};

class ClueEmbedContext {
public:
    virtual ~ClueEmbedContext() = default;
    [[nodiscard]] virtual std::optional<LedgerClueView> ledgerClue(const QString& clueId) const = 0;
    [[nodiscard]] virtual std::optional<QString> originSegmentId(const QString& clueId) const = 0;
    // The segment whose text holds the embeds (none in other clues' content).
    [[nodiscard]] virtual std::optional<QString> currentSegmentId() const = 0;
    [[nodiscard]] virtual bool isHighlighted(const QString& clueId) const = 0;
    // Lights the clue, preferring the occurrence in the current segment.
    virtual void highlight(const QString& clueId) = 0;
    // The tone by the embed's place among the flow's clue embeds: origin
    // for the clue's first embed, reuse for a later one, fallback when it
    // cannot be placed; none when the host cannot tell (no flow field).
    // `view` is the embed's view inside `editor`.
    [[nodiscard]] virtual std::optional<PropositionCardTone> occurrenceTone(const QString& clueId,
                                                                           const platform::richtext::EmbedView& view,
                                                                           const QWidget* editor) const {
        (void)clueId, (void)view, (void)editor;
        return std::nullopt;
    }
};

struct PropositionEmbedSettings {
    std::shared_ptr<ClueEmbedContext> context;
    bool readOnly = true;
    // The canvas shows where a clue starts also in read-only cards.
    bool showOriginTone = false;
    // An editable builder's tap on a ledger clue without text.
    std::function<void(const QString& clueId)> onEditEmptyProposition;
};

inline const QString kPropositionEmbedKey = QStringLiteral("proposition");

// What one embed's card shows, decided from its payload and the context.
struct PropositionEmbedLook {
    QString clueId;  // lower-cased, "" when the payload has none
    std::optional<QString> displayText;
    QString emptyLabel;
    bool hasLedgerClue = false;
    bool selected = false;
    PropositionCardTone tone = PropositionCardTone::fallback;
    [[nodiscard]] bool isEmpty() const { return !displayText || displayText->isEmpty(); }
};
// `occurrenceOf` gives the embed's occurrence tone for its clue id, when the
// card knows where it stands.
using OccurrenceToneOf = std::function<std::optional<PropositionCardTone>(const QString& clueId)>;
[[nodiscard]] PropositionEmbedLook propositionEmbedLook(const platform::json::Json& embed,
                                                        const PropositionEmbedSettings& settings,
                                                        const OccurrenceToneOf& occurrenceOf = {});

class PropositionEmbedBuilder final : public platform::richtext::EmbedBuilder {
public:
    explicit PropositionEmbedBuilder(PropositionEmbedSettings settings) : settings_(std::move(settings)) {}
    [[nodiscard]] QString key() const override { return kPropositionEmbedKey; }
    [[nodiscard]] QString plainText(const platform::json::Json& embed) const override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;
    [[nodiscard]] const PropositionEmbedSettings& settings() const { return settings_; }

private:
    PropositionEmbedSettings settings_;
};

}  // namespace content::embeds
