#pragma once

#include "content/media/pending_media_upload.h"
#include "node_editor/actions/problem_media_index_target.h"
#include "platform/state/subscription.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace node_editor::body {

class BodyRichField;

// Where a body field's media live: the stem's in its problem's editor
// state, the intro's in the section editor's own index.
struct BodyMediaSource {
    // The field's media index and place; removals go through it.
    std::shared_ptr<actions::ProblemMediaIndexTarget> target;
    // Whether a pending upload belongs to this field.
    std::function<bool(const content::media::PendingMediaUpload&)> owns;
    // Reads, through the watcher, the providers whose changes move the
    // index (none when `observeIndex` tells instead).
    std::function<void(platform::state::ProviderWatcher&)> watch;
    // Calls back whenever the index changes outside any provider.
    std::function<platform::state::Subscription(std::function<void()>)> observeIndex;
    // Signs the index's missing and stale addresses again; silent on failure.
    std::function<QCoro::Task<>()> signAddresses;
};

// Keeps a body field's media in step with its source while the field lives:
// - its builders: the pending-media builders of the field's uploads first
//   (an upload seen once stays, so a placeholder still in the document keeps
//   showing its local bytes after the upload went to the object store), then
//   the body's image, video and other builders over the media index as it
//   is now (its addresses included);
// - the addresses: whenever the place, the node's pending uploads or the
//   loaded flag change, the index's missing and stale addresses are signed
//   again (a change during a refresh runs one more after it).
// Removing a placeholder drops its upload and its index entry.
class BodyMediaBinding : public QObject {
    Q_OBJECT

public:
    // The field was built over the source's index as it is now.
    BodyMediaBinding(platform::state::Container& container, BodyRichField* field, BodyMediaSource source);
    ~BodyMediaBinding() override;

    // Ends when no refresh of this binding runs (for tests).
    [[nodiscard]] bool refreshing() const { return refreshing_; }

private:
    void update();
    void startRefresh();
    void removePending(const QString& embedUuid);

    platform::state::Container& container_;
    BodyRichField* field_;
    BodyMediaSource source_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    platform::state::Subscription indexChanges_;
    std::vector<content::media::PendingMediaUpload> shown_;
    QString buildersSignature_;
    QString refreshSignature_;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace node_editor::body
