#pragma once

#include "platform/state/make_family.h"
#include "spectrum_editor/session/index/product_mind_map.h"

#include <cstdint>
#include <memory>

namespace editor {

// A published product with its spectrum prepared for display; fails with
// "未查到已发布题谱" when the product or its spectrum is missing.
[[nodiscard]] QCoro::Task<std::shared_ptr<const ProductMindMap>> loadProductMindMap(platform::state::Ref& ref,
                                                                                   std::int64_t spectrumProductId);

inline const auto productMindMapProvider = platform::state::family<std::int64_t>(
    QStringLiteral("productMindMapProvider"),
    [](platform::state::Ref& ref, const std::int64_t& productId) { return loadProductMindMap(ref, productId); },
    platform::state::kAutoDispose);

}  // namespace editor
