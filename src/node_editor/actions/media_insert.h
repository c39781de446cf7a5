#pragma once

#include "node_editor/actions/editor_media_state.h"
#include "node_editor/actions/prepare_media_insert.h"
#include "node_editor/actions/problem_media_index_target.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace app::dialogs {
class PageContext;
}
namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Ref;
}

namespace node_editor::actions {

// Which of the problem's rich texts receives the media.
enum class MediaDeltaTarget { content, answer, introBody };

// The view of a page while it is shown.
[[nodiscard]] ViewGetter viewOf(const std::shared_ptr<app::dialogs::PageContext>& page);

// The three records of one inserted file, made together.
struct MediaInsertRecords {
    content::media::PendingMediaUpload upload;
    protocol::models::Ptr<protocol::models::CosIndex> indexEntry;
};
[[nodiscard]] MediaInsertRecords makeMediaInsertRecords(const PreparedMediaFile& file,
                                                        const ProblemMediaIndexTarget::Place& place,
                                                        protocol::models::DeltaType deltaType);

// Replaces the selection (clamped; with no selection, before the final
// "\n") with the placeholder embed and puts the caret just after it.
void insertPendingMediaEmbed(platform::richtext::RichTextController& controller, const QString& embedUuid,
                             content::media::PendingMediaKind kind);

// A pick for a problem's field: toasts for a failed or unsupported pick;
// on ready, the upload goes to the pending media of `ref`'s container, the
// reference to the target, the embed into the controller. True when a file
// was inserted.
QCoro::Task<bool> insertPickedMedia(platform::state::Ref ref, ProblemMediaIndexTarget& target,
                                    std::shared_ptr<platform::richtext::RichTextController> controller,
                                    std::shared_ptr<app::dialogs::PageContext> page, bool isVideo,
                                    MediaDeltaTarget deltaTarget);
// The image and video buttons of the problem content editor.
QCoro::Task<> insertMediaIntoProblemField(platform::state::Ref ref, ProblemMediaIndexTarget& target,
                                          std::shared_ptr<platform::richtext::RichTextController> controller,
                                          std::shared_ptr<app::dialogs::PageContext> page, bool isVideo,
                                          MediaDeltaTarget deltaTarget = MediaDeltaTarget::content);

// What an insert in a field of the flow editor needs.
struct RichTextFieldContext {
    std::shared_ptr<EditorMediaState> media;
    protocol::Uuid nodeId;
    std::int64_t spectrumId = 0;
    protocol::models::DeltaType deltaType = protocol::models::DeltaType::problemContent;
    std::optional<QString> problemContentTempId;
    std::optional<protocol::Uuid> problemContentId;

    // A fresh media state, whose uploads carry the problem content's ids.
    [[nodiscard]] static RichTextFieldContext forProblemContent(protocol::Uuid nodeId,
                                                                std::optional<protocol::Uuid> problemContentId,
                                                                std::optional<QString> problemContentTempId,
                                                                std::int64_t spectrumId);
    // A section's flow: its media are the section body's.
    [[nodiscard]] static RichTextFieldContext forSectionBody(protocol::Uuid nodeId, std::int64_t spectrumId);
};

// Silent on every outcome but ready; nothing reaches the pending media here
// (the flow's persist hands the media on).
QCoro::Task<bool> insertMediaIntoFlowField(RichTextFieldContext context,
                                           std::shared_ptr<platform::richtext::RichTextController> controller,
                                           std::shared_ptr<app::dialogs::PageContext> page,
                                           std::function<bool()> mayInsert, bool isVideo);

}  // namespace node_editor::actions
