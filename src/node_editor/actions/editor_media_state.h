#pragma once

#include "content/media/pending_media_upload.h"
#include "content/records/media_embed_keys.h"
#include "node_editor/actions/problem_media_index_target.h"
#include "protocol/models/solution_flow.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace node_editor::actions {

struct ReferencedMedia {
    std::vector<content::media::PendingMediaUpload> uploads;
    CosIndexList indexEntries;
    [[nodiscard]] bool isEmpty() const { return uploads.empty() && indexEntries.empty(); }
};

// The media inserted in one editor context (an opening of the flow editor,
// the section editor) and not yet handed on to the node's editor.
class EditorMediaState {
public:
    void add(content::media::PendingMediaUpload upload, protocol::models::Ptr<protocol::models::CosIndex> entry);
    [[nodiscard]] const std::vector<content::media::PendingMediaUpload>& uploads() const { return uploads_; }
    [[nodiscard]] const CosIndexList& indexEntries() const { return indexEntries_; }
    [[nodiscard]] const QSet<QString>& handedOn() const { return handedOn_; }

    // What of this state a flow's deltas refer to and was not handed on.
    [[nodiscard]] ReferencedMedia referencedBy(const protocol::models::SolutionFlow& flow) const;
    void markHandedOn(const QStringList& embedIds);
    void removeEmbed(const QString& embedUuid);
    // Forgets the inserted media not yet handed on; what was handed on stays.
    void clearInserted();
    // Forgets everything, the handed-on ids too.
    void clearAll();

private:
    std::vector<content::media::PendingMediaUpload> uploads_;
    CosIndexList indexEntries_;
    QSet<QString> handedOn_;
};

using content::records::customEmbedKeysOf;

// Hands a batch on: each upload to `addUpload`, then the index, when not
// empty, to `onMediaIndex`.
void addMediaBatch(const std::function<void(const CosIndexList&)>& onMediaIndex, const ReferencedMedia& batch,
                   const std::function<void(const content::media::PendingMediaUpload&)>& addUpload);

}  // namespace node_editor::actions
