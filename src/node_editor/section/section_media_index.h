#pragma once

#include "content/media/pending_media_upload.h"
#include "node_editor/actions/problem_media_index_target.h"
#include "platform/richtext/delta.h"
#include "platform/state/observer_list.h"
#include "platform/state/ref.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace app::dialogs {
class PageContext;
}
namespace app::server {
class ServerClient;
}
namespace platform::richtext {
class RichTextController;
}

namespace node_editor::section {

using node_editor::actions::CosIndexList;

// The intro body's media index, owned by the node edit page (which saves it
// with the node) and handed to the section editor. Every change is a new
// list, so observers always hear of it.
class SectionMediaIndexHolder {
public:
    [[nodiscard]] const CosIndexList& value() const { return value_; }
    void set(CosIndexList next) {
        value_ = std::move(next);
        changed_.notify();
    }
    [[nodiscard]] platform::state::Subscription onChanged(std::function<void()> observer) {
        return changed_.add(std::move(observer));
    }

private:
    CosIndexList value_;
    platform::state::ObserverList<> changed_;
};

// The document of an intro body: scope references stripped, placeholders
// and stored keys as media embeds of `mediaIndex`. Empty for no text and
// for anything that cannot be read.
[[nodiscard]] platform::richtext::Delta loadSectionBodyDocument(const std::optional<QString>& introBody,
                                                                const CosIndexList& mediaIndex,
                                                                const protocol::Uuid& nodeId);

// Signed GET addresses for every entry, asked in parallel; fails when any
// request fails. The entries are copies, changed in place.
QCoro::Task<CosIndexList> refreshSectionMediaUrls(app::server::ServerClient& client, CosIndexList copies,
                                                  protocol::Uuid nodeId, std::int64_t spectrumId);

// `index` with the addresses of `signedEntries` put in by key; an entry
// signed without an address keeps its own.
[[nodiscard]] CosIndexList withSignedAddresses(const CosIndexList& index, const CosIndexList& signedEntries);

// Whether an entry needs a new signed address: none, no readable expiry, or
// an expiry ten minutes away or closer.
[[nodiscard]] bool needsSignedUrl(const protocol::models::CosIndex& entry, const QDateTime& now);
// Entries whose key is not pending and that need an address.
[[nodiscard]] CosIndexList staleEntries(const CosIndexList& index, const QSet<QString>& pendingKeys, const QDateTime& now);
// Entries of keys that were pending and are not now, that need an address.
[[nodiscard]] CosIndexList promotedEntries(const CosIndexList& index, const QSet<QString>& pendingKeys,
                                           const QSet<QString>& previousKeys, const QDateTime& now);
// The stored index merged into the current one: pending keys skipped, an
// entry without address never replacing one with an address, sorted by key.
[[nodiscard]] CosIndexList mergeStoredIndex(const CosIndexList& current, const CosIndexList& stored,
                                            const QSet<QString>& pendingKeys);

// The media bookkeeping of a section's intro body, without widgets: the
// section editor drives it with the node it shows and the node's pending
// intro-body uploads.
class SectionMediaIndexController : public std::enable_shared_from_this<SectionMediaIndexController> {
public:
    SectionMediaIndexController(platform::state::Ref ref, std::shared_ptr<SectionMediaIndexHolder> mediaIndex,
                                std::int64_t spectrumId);

    struct NodeInputs {
        protocol::Uuid nodeId;
        std::optional<QString> introBody;
        CosIndexList storedIndex;
        bool active = true;
    };
    // The node shown and its pending intro-body uploads; runs the stored-index
    // merge and the refresh triggers whose inputs changed.
    void update(NodeInputs node, std::vector<content::media::PendingMediaUpload> pendingUploads);
    // The view went: nothing more is written.
    void detach() { mounted_ = false; }

    QCoro::Task<bool> insertMedia(std::shared_ptr<platform::richtext::RichTextController> controller,
                                  std::shared_ptr<app::dialogs::PageContext> page, bool isVideo);
    void removePendingMedia(const QString& embedUuid);
    void removeMediaByKey(const QString& key);
    void removeMediaByCosUrl(const QString& url);
    void removeMediaKeys(const QSet<QString>& keys);
    void appendMedia(const CosIndexList& entries);
    void mergeMedia(const CosIndexList& entries);
    QCoro::Task<> refreshSignedUrls(CosIndexList entries, QString reason, protocol::Uuid nodeId);

    [[nodiscard]] bool isRefreshing() const { return refreshRunning_; }

private:
    [[nodiscard]] QSet<QString> pendingKeys() const;
    void scheduleRefresh(CosIndexList entries, const QString& reason, const protocol::Uuid& nodeId);
    void setIndexWithout(const std::function<bool(const protocol::models::CosIndex&)>& drop);

    platform::state::Ref ref_;
    std::shared_ptr<SectionMediaIndexHolder> mediaIndex_;
    std::int64_t spectrumId_;
    std::optional<NodeInputs> node_;
    std::vector<content::media::PendingMediaUpload> pending_;
    QString pendingSignature_;
    QString mediaSignature_;
    QSet<QString> lastPendingKeys_;
    std::optional<protocol::Uuid> lastPendingNodeId_;
    bool refreshRunning_ = false;
    bool refreshQueued_ = false;
    bool mounted_ = true;
};

}  // namespace node_editor::section
