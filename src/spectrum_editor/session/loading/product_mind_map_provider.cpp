/*
 * Fetches a published product through the client and pairs it with its spectrum in one shared,
 * read-only display record.
 */
#include "spectrum_editor/session/loading/product_mind_map_provider.h"

#include "app/state/client_provider.h"
#include "platform/core/failure.h"
#include "spectrum_editor/session/server/session_calls.h"

namespace editor {

QCoro::Task<std::shared_ptr<const ProductMindMap>> loadProductMindMap(platform::state::Ref& ref,
                                                                     std::int64_t spectrumProductId) {
    auto& client = *ref.read(app::state::clientProvider);
    const auto product = co_await calls::findProductSpectrumNodes(client, spectrumProductId);
    // Both checks come before the record is built, so a ProductMindMap made here has a product and
    // a spectrum, neither of them null.
    if (!product || !product->spectrum()) throw platform::StateError(QStringLiteral("未查到已发布题谱"));
    co_return std::make_shared<const ProductMindMap>(product, product->spectrum());
}

}  // namespace editor
