#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/common/shared_list.h"
#include "spectrum_editor/session/locate/issue_locate_target.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace editor {
class EditMindmapState;
}
namespace platform::state {
class Container;
}
namespace workspace {
class MindmapWorkspaceViewModel;
}

// The moderation findings stored on the spectrum in edit, as the rows of
// the violations list: the node and problem each one names, and the seams
// through which the publishing views (which link above the node editors)
// build those rows and show their dialog.
namespace node_editor {

enum class ModerationLocateConfidence { field, nodeOnly, globalOnly };

// One row of the violations list.
struct ModerationViolationItem {
    QString title;
    QString detail;
    QString location;
    ModerationLocateConfidence confidence = ModerationLocateConfidence::globalOnly;
    std::optional<editor::IssueLocateTarget> target;

    // A target that names a node or a problem.
    [[nodiscard]] bool canLocate() const { return target && (target->nodeId || target->problemContentId); }
};

// The place a marker names in the spectrum in edit.
struct MarkerTarget {
    std::optional<editor::Uuid> nodeId;
    std::optional<QString> nodeTitle;
    std::optional<int> problemIndex;
};

// The node's title as plain text, "未命名节点" when empty; none for none.
[[nodiscard]] std::optional<QString> nodeTitleOrUnnamed(const editor::NodePtr& node);
// The first problem of the node with that content id (its own or its
// content's).
[[nodiscard]] std::optional<int> problemIndexInNode(const editor::NodePtr& node,
                                                    const std::optional<editor::Uuid>& problemContentId);

// The marker's node (with the problem of its content id), else the slot of
// its problem content, else nothing.
[[nodiscard]] MarkerTarget resolveMarkerTarget(const editor::EditMindmapState& state,
                                               const editor::models::ViolationMarker& marker);
[[nodiscard]] MarkerTarget resolveMarkerTarget(const workspace::MindmapWorkspaceViewModel& model,
                                               const editor::models::ViolationMarker& marker);

using ModerationViolationItemBuilder = std::function<ModerationViolationItem(
    const editor::models::ViolationMarker& marker, const MarkerTarget& target, std::optional<std::int64_t> spectrumId)>;

// One item per marker whose field is not "tags", in the markers' order.
[[nodiscard]] std::vector<ModerationViolationItem> moderationViolationItems(
    const editor::SharedList<editor::MarkerPtr>& markers,
    const std::function<MarkerTarget(const editor::models::ViolationMarker&)>& targetOf,
    std::optional<std::int64_t> spectrumId, const ModerationViolationItemBuilder& build);

// What the publishing views register at start-up. Without them the banner
// has no rows and shows nothing.
struct ModerationViewSeams {
    // The row of one marker at its target.
    ModerationViolationItemBuilder violationItem;
    // The violations list; shows nothing for no items.
    std::function<QCoro::Task<>(QWidget* context, std::vector<ModerationViolationItem> items,
                                platform::state::Container& container)>
        showViolationsDialog;
};
[[nodiscard]] ModerationViewSeams& moderationViewSeams();

// The rows of the spectrum in edit, through the registered builder.
[[nodiscard]] std::vector<ModerationViolationItem> moderationViolationsOf(const workspace::MindmapWorkspaceViewModel& model);

}  // namespace node_editor
