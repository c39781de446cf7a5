#pragma once

#include "spectrum_editor/session/index/mind_map_index.h"

namespace editor {

// A published spectrum prepared for display: the product, its spectrum, and
// the index of the spectrum's nodes with the default roots.
struct ProductMindMap {
    models::Ptr<models::SpectrumProduct> product;
    SpectrumPtr spectrum;
    MindMapIndex index;

    // A platform::StateError when a child id of the spectrum names no node.
    ProductMindMap(models::Ptr<models::SpectrumProduct> product, SpectrumPtr spectrum);
};

}  // namespace editor
