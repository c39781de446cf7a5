#pragma once

#include "node_editor/actions/problem_media_index_target.h"
#include "platform/state/ref.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace node_editor::actions {

// The signed addresses of one problem editor's media index. One refresh at
// a time: a call while one runs does nothing.
class ProblemMediaUrlRefresher {
public:
    ProblemMediaUrlRefresher(platform::state::Ref ref, std::weak_ptr<ProblemMediaIndexTarget> target)
        : ref_(std::move(ref)), target_(std::move(target)) {}

    // `problemContentId` is the id the editor knows (may be none). Entries
    // still pending are left alone; missing, stale (expiring within ten
    // minutes) and foreign ones are signed again under the content's id.
    // Every failure ends it silently.
    QCoro::Task<> refreshProblemMediaUrls(std::optional<protocol::Uuid> problemContentId);
    [[nodiscard]] bool isBusy() const { return busy_; }

private:
    platform::state::Ref ref_;
    std::weak_ptr<ProblemMediaIndexTarget> target_;
    bool busy_ = false;
};

// The owners the stored document's "cos://<owner>/<key>" references name, by
// key (content::format::mediaOwnerIdsOfOps).
[[nodiscard]] std::map<QString, QString> cosReferenceOwners(const QString& contentDocument);

}  // namespace node_editor::actions
