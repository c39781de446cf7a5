#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace platform::state {
class Container;
}

namespace workspace {

// A child-node card tapped in a flow preview of `parent`'s problem: the
// child node's page over `context`, with "编辑节点" (ChildNodeEditorView) as
// its header item. Nothing opens while the spectrum in edit is not loaded.
// Completes when the page closes.
QCoro::Task<> openFlowChildNodePage(QWidget* context, platform::state::Container& container, std::int64_t spectrumId,
                                    editor::NodePtr parent, editor::NodePtr child);

}  // namespace workspace
