#pragma once

#include "node_editor/actions/problem_media_index_target.h"
#include "node_editor/body/body_media_binding.h"
#include "node_editor/section/section_media_index.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

class QWidget;

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
class Ref;
}  // namespace platform::state

namespace node_editor::body {

// The media index of a section's or directory's intro body, as its editor
// holds it until the node is confirmed.
class SectionBodyMediaTarget final : public actions::ProblemMediaIndexTarget {
public:
    SectionBodyMediaTarget(std::shared_ptr<section::SectionMediaIndexHolder> index, protocol::Uuid nodeId,
                           std::int64_t spectrumId)
        : index_(std::move(index)), nodeId_(nodeId), spectrumId_(spectrumId) {}

    [[nodiscard]] bool isLoaded() const override { return true; }
    [[nodiscard]] Place place() const override { return {.nodeId = nodeId_, .spectrumId = spectrumId_}; }
    [[nodiscard]] actions::CosIndexList mediaIndex() const override { return index_->value(); }
    void publishMediaIndex(actions::CosIndexList index) override { index_->set(std::move(index)); }

private:
    std::shared_ptr<section::SectionMediaIndexHolder> index_;
    protocol::Uuid nodeId_;
    std::int64_t spectrumId_;
};

// The intro's media for its binding: the node's intro uploads, the index
// the holder keeps, and its addresses signed under the node.
[[nodiscard]] BodyMediaSource sectionMediaSource(platform::state::Container& container,
                                                 std::shared_ptr<SectionBodyMediaTarget> target,
                                                 std::shared_ptr<section::SectionMediaIndexHolder> index);

// The intro's "插入图片" / "插入视频": a picked file becomes a pending upload,
// an entry of the intro's index and a placeholder at the body's caret.
// `view` is where its toasts show; nothing happens once it is gone.
QCoro::Task<> insertMediaIntoSection(platform::state::Ref ref,
                                     std::shared_ptr<SectionBodyMediaTarget> target,
                                     std::shared_ptr<platform::richtext::RichTextController> controller, QWidget* view,
                                     bool isVideo);

}  // namespace node_editor::body
