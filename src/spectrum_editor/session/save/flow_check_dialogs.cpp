/*
 * Holds one program-wide FlowCheckDialogs in a function-local static; registering replaces the one
 * before, and registering null takes it away.
 */
#include "spectrum_editor/session/save/flow_check_dialogs.h"

namespace editor {

namespace {

std::shared_ptr<FlowCheckDialogs>& dialogsSlot() {
    static std::shared_ptr<FlowCheckDialogs> slot;
    return slot;
}

}  // namespace

void registerFlowCheckDialogs(std::shared_ptr<FlowCheckDialogs> dialogs) { dialogsSlot() = std::move(dialogs); }

std::shared_ptr<FlowCheckDialogs> flowCheckDialogs() { return dialogsSlot(); }

}  // namespace editor
