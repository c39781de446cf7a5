/*
 * Gives the clue embeds in canvas cards their text, origin, highlight, tone and reveal state from
 * the canvas flow. canvasCardEmbedBuilders replaces the host's clue builders with one bound to a
 * new context, and that context answers what the builder asks while cards are measured and
 * painted. Contexts built with the same CanvasClueOrigins share its lookups, which fill on first
 * use and are not cleared here, so a changed flow needs a new CanvasClueOrigins. Clue ids arrive
 * as text and are checked to be UUID text before they are parsed.
 */
#include "solution_flow/canvas/canvas_clue_embeds.h"

#include "content/format/proposition_embeds.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "solution_flow/model/proposition_refs.h"

#include <QScopedValueRollback>

namespace solution_flow::canvas {

std::optional<protocol::Uuid> CanvasClueOrigins::originOf(const protocol::Uuid& clueId) {
    if (const auto it = origins_.find(clueId); it != origins_.end()) return it->second;
    if (!flow_) return std::nullopt;
    if (!resolver_) resolver_ = std::make_unique<model::PropositionOriginResolver>(*flow_);
    // An empty answer is stored too, so a clue without an origin goes to the resolver once and
    // then comes from the map.
    return origins_[clueId] = resolver_->originOf(clueId);
}

// The index stays owned by this object: the pointer is good for as long as the object lives, and
// is null just when there is no flow.
const model::PropositionEmbedToneIndex* CanvasClueOrigins::toneIndex() {
    if (!flow_) return nullptr;
    if (!toneIndex_) toneIndex_ = std::make_unique<model::PropositionEmbedToneIndex>(*flow_);
    return toneIndex_.get();
}

namespace {

// The view's place among the clue embeds of the editor's document, -1 when
// it is not one of them (embedIndexInDocument, counted in the same walk that
// finds the view: every measurement and paint of a clue card asks, so the
// document is not turned into JSON for it).
int clueOrdinalOf(const platform::richtext::RichTextEditor& editor, const platform::richtext::EmbedView& view) {
    if (!editor.controller()) return -1;
    qint64 offset = 0;
    int clues = 0;
    for (const auto& op : editor.controller()->document().ops()) {
        if (op.isEmbed()) {
            const bool clue = content::format::isClueEmbed(op.embed());
            // The view is tested before the count goes up, so ordinals start at 0. In a document
            // holding a clue, another embed and a second clue, the views give 0, -1 and 1.
            if (editor.embedViewAt(offset) == &view) return clue ? clues : -1;
            if (clue) ++clues;
        }
        // Text counts as well as embeds, since embedViewAt is asked by offset in the whole
        // document.
        offset += op.length();
    }
    return -1;
}

content::embeds::PropositionCardTone cardToneOf(model::PropositionEmbedTone tone) {
    switch (tone) {
        case model::PropositionEmbedTone::origin: return content::embeds::PropositionCardTone::origin;
        case model::PropositionEmbedTone::reuse: return content::embeds::PropositionCardTone::reuse;
        case model::PropositionEmbedTone::fallback: break;
    }
    return content::embeds::PropositionCardTone::fallback;
}

}  // namespace

CanvasClueEmbedContext::CanvasClueEmbedContext(FlowPtr flow, std::shared_ptr<CanvasClueOrigins> origins,
                                               std::weak_ptr<PropositionHighlightController> controller,
                                               std::optional<protocol::Uuid> segmentId,
                                               std::optional<std::unordered_set<protocol::Uuid>> revealed)
    : flow_(std::move(flow)),
      origins_(std::move(origins)),
      controller_(std::move(controller)),
      segmentId_(segmentId),
      revealed_(std::move(revealed)) {}

// Scans the ledger on each call and skips null entries. The result is a borrowed pointer into the
// ledger, null for malformed or unknown ids, so use it at once and do not store it.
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
    // The ledger check comes first, so an id outside this flow never enters the shared origin map
    // from here.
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
    // The controller is held weakly and locked for the length of one call; once it is gone, no
    // clue counts as highlighted.
    const auto controller = controller_.lock();
    return controller && controller->isHighlighted(clueId);
}

void CanvasClueEmbedContext::highlight(const QString& clueId) {
    const auto controller = controller_.lock();
    if (!controller || !flow_) return;
    model::highlightPropositionPreferring(*controller, *flow_, clueId, segmentId_);
}

std::optional<content::embeds::PropositionCardTone> CanvasClueEmbedContext::occurrenceTone(
    const QString& clueId, const platform::richtext::EmbedView& view, const QWidget* editor) const {
    // Finding the embed may lay the editor out, which may paint nothing but
    // measures: a nested ask is not answered.
    static thread_local bool asking = false;
    // The flag is shared by all contexts on the thread, so a nested ask from another card is
    // refused too. The guard below clears it again on every return path.
    if (asking) return std::nullopt;
    const QScopedValueRollback<bool> guard(asking, true);
    const auto field = model::clueFieldKindOf(editor);
    const auto* richEditor = qobject_cast<const platform::richtext::RichTextEditor*>(editor);
    if (!field || !richEditor || !flow_ || !origins_) return std::nullopt;
    const auto* index = origins_->toneIndex();
    if (!index) return std::nullopt;
    // The origins were resolved for the flow this context draws.
    if (origins_->flow() != flow_) return std::nullopt;
    // The ordinal tells apart two embeds of the same clue in one field, which the clue id alone
    // could not do.
    const auto tone = model::propositionCardToneForEmbed({.flow = flow_, .segmentId = segmentId_, .fieldKind = field},
                                                         clueId, clueOrdinalOf(*richEditor, view), *index);
    if (!tone) return std::nullopt;
    return cardToneOf(*tone);
}

// No set and an empty set are opposites: without a set every clue is revealed, with an empty one
// none is. Malformed ids count as hidden once there is a set.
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
        // The key test above misses a clue builder registered under a different key, so the type
        // is tested as well.
        if (dynamic_cast<const content::embeds::PropositionEmbedBuilder*>(builder.get())) continue;
        out.push_back(builder);
    }
    content::embeds::PropositionEmbedSettings settings;
    // The context is new for each call, while the origins passed in stay shared between cards.
    settings.context = std::make_shared<CanvasClueEmbedContext>(flow, origins, controller, segmentId, revealed);
    settings.readOnly = true;
    settings.showOriginTone = true;
    out.push_back(std::make_shared<content::embeds::PropositionEmbedBuilder>(std::move(settings)));
    return out;
}

}  // namespace solution_flow::canvas
