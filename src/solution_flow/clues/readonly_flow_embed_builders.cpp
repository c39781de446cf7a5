/*
 * Keeps one process-wide factory for the embed builders of read-only flow views and calls it on
 * each request, or builds a fixed fallback pair while none is set.
 */
#include "solution_flow/clues/readonly_flow_embed_builders.h"

#include "content/formulas/math_embed_builder.h"
#include "solution_flow/clues/proposition_embed_card.h"

namespace solution_flow::clues {

namespace {
// The static is built on the first call, so registering during another unit's static
// initialisation works.
ReadonlyFlowEmbedBuildersFactory& slot() {
    static ReadonlyFlowEmbedBuildersFactory factory;
    return factory;
}
}  // namespace

void registerReadonlyFlowEmbedBuilders(ReadonlyFlowEmbedBuildersFactory factory) { slot() = std::move(factory); }

platform::richtext::EmbedBuilderList readonlyFlowEmbedBuilders(DrillAction onDrill) {
    if (const auto& factory = slot()) return factory(std::move(onDrill));
    // Formulas without a tap: the read-only set of the editors.
    return {std::make_shared<content::formulas::MathEmbedBuilder>(content::formulas::MathEmbedTapCallback{}),
            std::make_shared<RetiredFlowEmbedNoticeBuilder>()};
}

}  // namespace solution_flow::clues
