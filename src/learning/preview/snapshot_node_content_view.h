#pragma once

#include "learning/preview/preview_content_args.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::state {
class Container;
}

namespace learning::preview {

// One version of a node read-only, from that version alone (the spectrum in
// edit is not read): a section's or directory's lecture text, or each of a
// problem node's problems with the given flows, "该题无可用快照内容" for a
// problem whose content the version lacks, "暂无题目" without problems.
class SnapshotNodeContentView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SnapshotNodeContentView(platform::state::Container& container, NodePtr node, std::int64_t spectrumId,
                            std::shared_ptr<const editor::MindMapIndex> mindMapIndex,
                            std::vector<FlowPtr> solutionFlows, QWidget* parent = nullptr);

    [[nodiscard]] const PreviewArgsPtr& args() const { return args_; }

private:
    PreviewArgsPtr args_;
};

// The flows of `flows` that belong to `node`: its section's (scope id the
// node's id) and its problems' (scope id a problem's content id), in order.
[[nodiscard]] std::vector<FlowPtr> flowsOfNode(const std::vector<FlowPtr>& flows, const NodePtr& node);

}  // namespace learning::preview
