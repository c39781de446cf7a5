/*
 * Arms a single flow failure in the preview model for one problem of a seeded product. The product
 * has to be in the spectrum store before this runs, otherwise nothing is armed.
 */
#include "product_preview_seed.h"

#include "protocol/models/spectrum.h"
#include "support/server/product_preview_calls.h"
#include "support/server/spectrum_model.h"
#include "support/server/spectrum_store.h"

#include <cstdio>

namespace {

constexpr std::int64_t kProductId = 7001;

}  // namespace

void seedProductPreviews(testing_support::ProductPreviewCalls& previews, testing_support::SpectrumModel& spectra) {
    const auto product = spectra.store().product(kProductId);
    if (!product || !product->contains("spectrum")) return;
    const auto spectrum = protocol::models::Spectrum::fromJson((*product)["spectrum"]);
    for (const auto& node : spectrum->nodes()) {
        // Nodes are tried in order, and a matching title counts only if the node has problems,
        // since the first one is read below.
        if (node->problems().empty() || !node->title().endsWith(QStringLiteral("例2"))) continue;
        if (const auto& contentId = node->problems().front()->contentId()) {
            previews.failFlowOnce(contentId->toString());
            std::printf("product %lld tree preview: /preview/%lld (the flow of \"%s\" fails once)\n",
                        static_cast<long long>(kProductId), static_cast<long long>(kProductId),
                        qUtf8Printable(node->title()));
            std::fflush(stdout);
        }
        // The search ends at the first matching node, even if its problem has no content id and
        // nothing was armed.
        return;
    }
}
