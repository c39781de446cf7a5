#include "solution_flow/canvas/canvas_clue_embeds.h"

#include "solution_flow/model/proposition_refs.h"

namespace solution_flow::canvas {

std::optional<protocol::Uuid> CanvasClueOrigins::originOf(const protocol::Uuid& clueId) {
    if (const auto it = origins_.find(clueId); it != origins_.end()) return it->second;
    if (!flow_) return std::nullopt;
    if (!resolver_) resolver_ = std::make_unique<model::PropositionOriginResolver>(*flow_);
    return origins_[clueId] = resolver_->originOf(clueId);
}

CanvasClueEmbedContext::CanvasClueEmbedContext(FlowPtr flow, std::shared_ptr<CanvasClueOrigins> origins,
                                               std::weak_ptr<PropositionHighlightController> controller,
                                               std::optional<protocol::Uuid> segmentId,
                                               std::optional<std::unordered_set<protocol::Uuid>> revealed)
    : flow_(std::move(flow)),
      origins_(std::move(origins)),
      controller_(std::move(controller)),
      segmentId_(segmentId),
      revealed_(std::move(revealed)) {}

const models::SolutionProposition* CanvasClueEmbedContext::clueOf(const QString& clueId) const {
    if (!flow_ || !PropositionHighlightController::isUuidText(clueId)) return nullptr;
    const auto id = protocol::Uuid::parse(clueId);
    for (const auto& clue : model::ledgerOf(*flow_))
        if (clue && clue->id() == id) return clue.get();
    return nullptr;
}

std::optional<content::embeds::LedgerClueView> CanvasClueEmbedContext::ledgerClue(const QString& clueId) const {
    const auto* clue = clueOf(clueId);
    if (!clue) return std::nullopt;
    return content::embeds::LedgerClueView{model::propositionDisplayText(*clue)};
}

std::optional<QString> CanvasClueEmbedContext::originSegmentId(const QString& clueId) const {
    const auto* clue = clueOf(clueId);
    if (!clue || !origins_) return std::nullopt;
    const auto origin = origins_->originOf(clue->id());
    if (!origin) return std::nullopt;
    return origin->toString();
}

std::optional<QString> CanvasClueEmbedContext::currentSegmentId() const {
    if (!segmentId_) return std::nullopt;
    return segmentId_->toString();
}

bool CanvasClueEmbedContext::isHighlighted(const QString& clueId) const {
    const auto controller = controller_.lock();
    return controller && controller->isHighlighted(clueId);
}

void CanvasClueEmbedContext::highlight(const QString& clueId) {
    const auto controller = controller_.lock();
    if (!controller || !flow_) return;
    model::highlightPropositionPreferring(*controller, *flow_, clueId, segmentId_);
}

bool CanvasClueEmbedContext::isRevealed(const QString& clueId) const {
    if (!revealed_) return true;
    return PropositionHighlightController::isUuidText(clueId) && revealed_->contains(protocol::Uuid::parse(clueId));
}

platform::richtext::EmbedBuilderList canvasCardEmbedBuilders(
    const platform::richtext::EmbedBuilderList& hostBuilders, const FlowPtr& flow,
    const std::shared_ptr<CanvasClueOrigins>& origins, const std::shared_ptr<PropositionHighlightController>& controller, const std::optional<protocol::Uuid>& segmentId,
    const std::optional<std::unordered_set<protocol::Uuid>>& revealed) {
    platform::richtext::EmbedBuilderList out;
    for (const auto& builder : hostBuilders) {
        if (!builder || builder->key() == content::embeds::kPropositionEmbedKey) continue;
        if (dynamic_cast<const content::embeds::PropositionEmbedBuilder*>(builder.get())) continue;
        out.push_back(builder);
    }
    content::embeds::PropositionEmbedSettings settings;
    settings.context = std::make_shared<CanvasClueEmbedContext>(flow, origins, controller, segmentId, revealed);
    settings.readOnly = true;
    settings.showOriginTone = true;
    out.push_back(std::make_shared<content::embeds::PropositionEmbedBuilder>(std::move(settings)));
    return out;
}

}  // namespace solution_flow::canvas
