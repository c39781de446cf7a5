#pragma once

#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <memory>

namespace app::dialogs {
class PageContext;
}

namespace editor {

// The guard every merge of a seed's flows into another seed runs first:
// true without flows; with must-fix findings the toast
// "途衡存在须修复项，无法保存：" and the first of them, false and the seed left
// as it was; otherwise the seed takes the normalised flows and it is true.
bool checkFlowsBeforeSave(NodeEditSeed& seed, const std::shared_ptr<app::dialogs::PageContext>& page);

// The seed's child links appended to the draft's (each once) and its flows
// merged into the draft's by scope key.
void applyNodeEditSeed(NodeEditSeed& draft, const NodeEditSeed& seed);

}  // namespace editor
