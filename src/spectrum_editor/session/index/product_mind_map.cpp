/*
 * Stores a product with its spectrum and indexes the spectrum's nodes in the same step.
 */
#include "spectrum_editor/session/index/product_mind_map.h"

namespace editor {

// The member spectrum takes a copy of the pointer before the parameter is moved into the index
// build, which relies on spectrum being declared before index.
ProductMindMap::ProductMindMap(models::Ptr<models::SpectrumProduct> product, SpectrumPtr spectrum)
    : product(std::move(product)), spectrum(spectrum), index(MindMapIndex::build({.spectrum = std::move(spectrum)})) {}

}  // namespace editor
