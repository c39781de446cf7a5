/*
 * Keeps one process-wide set of preview callbacks, so that pages can open a node preview without
 * depending on the page that draws it. Each open function looks up its callback at the moment of
 * the call, so callbacks filled in later take effect at once, and it returns quietly if the
 * callback or the node is missing.
 */
#include "commerce/analytics/views/node_preview_openers.h"

namespace commerce::analytics::views {

NodePreviewOpeners& nodePreviewOpeners() {
    // Created on the first call and shared by all callers, who receive a reference and can
    // therefore assign the callbacks in place.
    static NodePreviewOpeners openers;
    return openers;
}

void openAuthorProductNodePreview(QWidget* from, platform::state::Container& container,
                                  const models::SpectrumProduct& product, const NodePtr& node) {
    if (const auto& open = nodePreviewOpeners().authorProduct; open && node) open(from, container, product, node);
}

void openTeacherStudentNodePreview(QWidget* from, platform::state::Container& container, std::int64_t spectrumProductId,
                                   const models::LearningSpectrum& copy, const NodePtr& node) {
    if (!copy.spectrum() || !copy.spectrum()->id() || !node) return;
    if (const auto& open = nodePreviewOpeners().teacherStudent) open(from, container, spectrumProductId, copy, node);
}

void openStudentNodePreview(QWidget* from, platform::state::Container& container,
                            const models::LearningSpectrum& learning, const NodePtr& node) {
    if (const auto& open = nodePreviewOpeners().student; open && node) open(from, container, learning, node);
}

}  // namespace commerce::analytics::views
