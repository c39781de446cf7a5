#pragma once

#include "content/media/pending_media_upload.h"
#include "node_editor/problem/problem_editor_state.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace node_editor::actions {
class ProblemMediaUrlRefresher;
}

namespace node_editor::body {

class BodyRichField;
class ProblemStemMediaTarget;

// Keeps a stem's media in step with the problem's state while the field
// lives:
// - its builders: the pending-media builders of the content's uploads first
//   (an upload seen once stays, so a placeholder still in the document keeps
//   showing its local bytes after the upload went to the object store), then
//   the body's image, video and other builders over the media index as it
//   is now (its addresses included);
// - the addresses: whenever the content's ids, its pending uploads or its
//   loaded flag change, the index's missing and stale addresses are signed
//   again (a change during a refresh runs one more after it).
// Removing a placeholder drops its upload and its index entry.
class StemMediaBinding : public QObject {
    Q_OBJECT

public:
    StemMediaBinding(platform::state::Container& container, ProblemEditorKey key, protocol::Uuid nodeId,
                     std::int64_t spectrumId, BodyRichField* stem);
    ~StemMediaBinding() override;

    // Ends when no refresh of this binding runs (for tests).
    [[nodiscard]] bool refreshing() const { return refreshing_; }

private:
    void update();
    void startRefresh();
    void removePending(const QString& embedUuid);

    platform::state::Container& container_;
    ProblemEditorKey key_;
    protocol::Uuid nodeId_;
    std::int64_t spectrumId_;
    BodyRichField* stem_;
    std::shared_ptr<ProblemStemMediaTarget> target_;
    std::shared_ptr<actions::ProblemMediaUrlRefresher> refresher_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    std::vector<content::media::PendingMediaUpload> shown_;
    QString buildersSignature_;
    QString refreshSignature_;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace node_editor::body
