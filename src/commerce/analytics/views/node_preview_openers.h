#pragma once

#include "protocol/models/people.h"
#include "protocol/models/spectrum.h"

#include <cstdint>
#include <functional>

class QWidget;

namespace platform::state {
class Container;
}

namespace commerce::analytics::views {

namespace models = protocol::models;
using NodePtr = models::Ptr<models::ServerNode>;

// The read-only previews the analytics pages open for a node. The preview
// page fills these at start-up; until then a press on a node does nothing.
struct NodePreviewOpeners {
    // A node of the author's published product.
    std::function<void(QWidget* from, platform::state::Container& container, const models::SpectrumProduct& product,
                       const NodePtr& node)>
        authorProduct;
    // A node of one reader's learning copy, seen by the author.
    std::function<void(QWidget* from, platform::state::Container& container, std::int64_t spectrumProductId,
                       const models::LearningSpectrum& copy, const NodePtr& node)>
        teacherStudent;
    // A node of the reader's own learning spectrum.
    std::function<void(QWidget* from, platform::state::Container& container, const models::LearningSpectrum& learning,
                       const NodePtr& node)>
        student;
};
[[nodiscard]] NodePreviewOpeners& nodePreviewOpeners();

void openAuthorProductNodePreview(QWidget* from, platform::state::Container& container,
                                  const models::SpectrumProduct& product, const NodePtr& node);
// Nothing when the copy's spectrum has no id.
void openTeacherStudentNodePreview(QWidget* from, platform::state::Container& container, std::int64_t spectrumProductId,
                                   const models::LearningSpectrum& copy, const NodePtr& node);
void openStudentNodePreview(QWidget* from, platform::state::Container& container,
                            const models::LearningSpectrum& learning, const NodePtr& node);

}  // namespace commerce::analytics::views
