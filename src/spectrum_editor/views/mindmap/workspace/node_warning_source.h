#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QStringList>

#include <functional>

namespace editor {
class EditMindmapState;
class MindMapIndex;
}
namespace platform::state {
class Container;
}

namespace workspace {

// The warnings a node card shows: the node's validation issues that are
// warnings, each with its problem's label in front. Validation belongs to
// the node editors, which link after these views, so they register it here;
// without it a card has no warnings. A source reads, beside the node, only
// its children in the draft (the index and the node's open session), the
// state's content references, flows and violation markers, and the problem
// id mapping: while those stay, a card whose node stays keeps its warnings.
using NodeWarningSource = std::function<QStringList(platform::state::Container& container,
                                                    const editor::EditMindmapState& state,
                                                    const std::shared_ptr<const editor::MindMapIndex>& index,
                                                    const editor::NodePtr& node)>;
[[nodiscard]] NodeWarningSource& nodeWarningSource();

}  // namespace workspace
