/*
 * Saves the whole state at each push and restores it at the matching pop, newest first.
 */
#include "app/dialogs/active_scope.h"

namespace app::dialogs {

void ActiveScopeNotifier::pushDialogScope() {
    const auto current = state();
    stack_.push_back(current);
    // The focus node is carried over, the controller is not.
    setState({AppFocusScope::dialog, nullptr, current.focusNode});
}

void ActiveScopeNotifier::popScope() {
    if (stack_.empty()) {
        setState({});
        return;
    }
    auto previous = std::move(stack_.back());
    stack_.pop_back();
    setState(std::move(previous));
}

}  // namespace app::dialogs
