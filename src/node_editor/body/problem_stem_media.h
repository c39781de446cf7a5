#pragma once

#include "node_editor/actions/problem_media_index_target.h"
#include "node_editor/body/body_media_binding.h"
#include "node_editor/problem/problem_editor_state.h"

#include <qcoro/qcorotask.h>

#include <cstdint>

class QWidget;

namespace platform::state {
class Container;
}

namespace node_editor::body {

// The media index of one problem's content as its editor state holds it:
// what an image or video inserted into the stem is recorded in. It reads
// the state on every call, so a problem removed meanwhile reads as not
// loaded.
class ProblemStemMediaTarget final : public actions::ProblemMediaIndexTarget {
public:
    ProblemStemMediaTarget(platform::state::Container& container, ProblemEditorKey key, protocol::Uuid nodeId,
                           std::int64_t spectrumId);

    [[nodiscard]] bool isLoaded() const override;
    [[nodiscard]] Place place() const override;
    [[nodiscard]] actions::CosIndexList mediaIndex() const override;
    void publishMediaIndex(actions::CosIndexList index) override;
    [[nodiscard]] std::optional<QString> contentDocument() const override;
    // The owners the stem's editor holds now (its controller's document).
    [[nodiscard]] std::map<QString, QString> mediaOwners() const override;

private:
    [[nodiscard]] std::optional<ProblemEditorState> loaded() const;

    platform::state::Container& container_;
    ProblemEditorKey key_;
    protocol::Uuid nodeId_;
    std::int64_t spectrumId_;
};

// The stem's media for its binding: the content's uploads (not its
// answer's), the index of the problem's editor state, and its addresses
// signed under the content's id.
[[nodiscard]] BodyMediaSource stemMediaSource(platform::state::Container& container, ProblemEditorKey key,
                                              protocol::Uuid nodeId, std::int64_t spectrumId);

// The stem's "插入图片" / "插入视频": a picked file becomes a pending upload,
// an entry of the problem's media index and a placeholder at the stem's
// caret. `view` is where its toasts show; nothing happens once it is gone.
QCoro::Task<> insertMediaIntoStem(platform::state::Container& container, ProblemEditorKey key, protocol::Uuid nodeId,
                                  std::int64_t spectrumId, QWidget* view, bool isVideo);

}  // namespace node_editor::body
