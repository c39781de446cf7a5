#pragma once

#include "content/embeds/proposition_embed_builder.h"
#include "solution_flow/model/proposition_embed_tone.h"
#include "solution_flow/model/proposition_highlight.h"
#include "solution_flow/model/proposition_origin.h"

#include <memory>
#include <optional>
#include <unordered_set>

// The clue embeds of canvas cards: the host's builders with every clue
// builder taken out and one of the canvas's own put last, bound to the
// canvas flow, the highlight controller, the card's segment and the revealed
// clues. Canvas clue cards light their clue; they never call the host's tap.
namespace solution_flow::canvas {

using model::FlowPtr;
using model::PropositionHighlightController;
namespace models = protocol::models;

// The canvas flow's clue origins, resolved once for all its cards: a card's
// clue embeds ask for their tone on every measurement and paint.
class CanvasClueOrigins {
public:
    explicit CanvasClueOrigins(FlowPtr flow) : flow_(std::move(flow)) {}
    [[nodiscard]] std::optional<protocol::Uuid> originOf(const protocol::Uuid& clueId);
    // The flow's embed references, collected on first use.
    [[nodiscard]] const model::PropositionEmbedToneIndex* toneIndex();
    [[nodiscard]] const FlowPtr& flow() const { return flow_; }

private:
    FlowPtr flow_;
    std::unique_ptr<model::PropositionOriginResolver> resolver_;
    std::unique_ptr<model::PropositionEmbedToneIndex> toneIndex_;
    std::unordered_map<protocol::Uuid, std::optional<protocol::Uuid>> origins_;
};

class CanvasClueEmbedContext final : public content::embeds::ClueEmbedContext {
public:
    CanvasClueEmbedContext(FlowPtr flow, std::shared_ptr<CanvasClueOrigins> origins,
                           std::weak_ptr<PropositionHighlightController> controller,
                           std::optional<protocol::Uuid> segmentId,
                           std::optional<std::unordered_set<protocol::Uuid>> revealed);
    [[nodiscard]] std::optional<content::embeds::LedgerClueView> ledgerClue(const QString& clueId) const override;
    [[nodiscard]] std::optional<QString> originSegmentId(const QString& clueId) const override;
    [[nodiscard]] std::optional<QString> currentSegmentId() const override;
    [[nodiscard]] bool isHighlighted(const QString& clueId) const override;
    void highlight(const QString& clueId) override;
    // In an editor tagged with its field (model::setClueFieldKind): the
    // embed's place among the clue embeds of that editor's document.
    [[nodiscard]] std::optional<content::embeds::PropositionCardTone> occurrenceTone(
        const QString& clueId, const platform::richtext::EmbedView& view, const QWidget* editor) const override;
    [[nodiscard]] bool isRevealed(const QString& clueId) const;

private:
    [[nodiscard]] const models::SolutionProposition* clueOf(const QString& clueId) const;

    FlowPtr flow_;
    std::shared_ptr<CanvasClueOrigins> origins_;
    std::weak_ptr<PropositionHighlightController> controller_;
    std::optional<protocol::Uuid> segmentId_;
    std::optional<std::unordered_set<protocol::Uuid>> revealed_;
};

[[nodiscard]] platform::richtext::EmbedBuilderList canvasCardEmbedBuilders(
    const platform::richtext::EmbedBuilderList& hostBuilders, const FlowPtr& flow,
    const std::shared_ptr<CanvasClueOrigins>& origins,
    const std::shared_ptr<PropositionHighlightController>& controller, const std::optional<protocol::Uuid>& segmentId,
    const std::optional<std::unordered_set<protocol::Uuid>>& revealed);

}  // namespace solution_flow::canvas
