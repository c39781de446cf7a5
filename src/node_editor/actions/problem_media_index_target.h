#pragma once

#include "content/media/pending_media_upload.h"
#include "protocol/models/object_storage.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace node_editor::actions {

using CosIndexList = std::vector<protocol::models::Ptr<protocol::models::CosIndex>>;

// What media insertion needs of a problem's editor state: where the
// problem's content sits, its media index, and a way to publish the content
// with a new index (the content's embed builders rebuilt from it). The node
// edit page implements it on its problem editor notifier.
class ProblemMediaIndexTarget {
public:
    struct Place {
        protocol::Uuid nodeId;
        std::int64_t spectrumId = 0;
        std::optional<QString> problemContentTempId;
        std::optional<protocol::Uuid> problemContentId;
    };
    virtual ~ProblemMediaIndexTarget() = default;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    [[nodiscard]] virtual Place place() const = 0;
    [[nodiscard]] virtual CosIndexList mediaIndex() const = 0;
    virtual void publishMediaIndex(CosIndexList index) = 0;
    // The content's stored document (the stem), for the owners of its
    // "cos://" references; none when it has none.
    [[nodiscard]] virtual std::optional<QString> contentDocument() const { return std::nullopt; }
    // The owning content id of each media key the stem references (lower-case
    // UUID text); from the stored document unless the target knows better.
    [[nodiscard]] virtual std::map<QString, QString> mediaOwners() const;
    // The content, having no id yet, takes the one the editor knows.
    virtual void adoptContentId(const protocol::Uuid& id) { (void)id; }
};

// Appends one reference (`ProblemEditorNotifier.addMediaIndex`); the target
// must be loaded.
void addMediaIndex(ProblemMediaIndexTarget& target, protocol::models::Ptr<protocol::models::CosIndex> entry);
// Drops the references of `keys`; publishes only when one went.
void removeCosIndexesOfProblem(ProblemMediaIndexTarget& target, const QSet<QString>& keys);
// Entries of `list` replace those of their key in place; new keys go last.
void mergeCosIndexesOfProblem(ProblemMediaIndexTarget& target, const CosIndexList& list);

// Changes whenever a pending upload of this problem changes: per upload of
// its content id or temporary id, "<embed>:<status>:<content id or null>",
// sorted and joined with "|".
[[nodiscard]] QString pendingUploadSignature(const std::vector<content::media::PendingMediaUpload>& uploads,
                                             const std::optional<protocol::Uuid>& contentId,
                                             const std::optional<QString>& tempId);

}  // namespace node_editor::actions
