#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/state/notifier.h"
#include "platform/state/provider_options.h"

#include <memory>
#include <vector>

namespace app::dialogs {

// Which part of the program takes editing commands and shortcuts now.
enum class AppFocusScope {
    none,
    mindmap,
    dialog,
    titleEditor,
    contentEditor,
    answerEditor,
    sectionEditor,
    solutionFlowEditor,
};

// The active scope with the focused editor's controller and focus node, held
// as opaque handles: the editors that own them know their types.
struct ActiveScopeState {
    AppFocusScope scope = AppFocusScope::none;
    std::shared_ptr<void> controller;
    std::shared_ptr<void> focusNode;

    friend bool operator==(const ActiveScopeState&, const ActiveScopeState&) = default;
};

// Dialogs push the dialog scope while they are open and pop it when they
// close; pushes nest, so the scope from before the first dialog comes back
// once all have closed.
class ActiveScopeNotifier : public platform::state::Notifier<ActiveScopeState> {
public:
    ActiveScopeState build() override { return {}; }

    // An editor or the mind map claims the scope (or gives it back with none).
    void setActive(AppFocusScope scope, std::shared_ptr<void> controller = nullptr,
                   std::shared_ptr<void> focusNode = nullptr) {
        setState({scope, std::move(controller), std::move(focusNode)});
    }
    void pushDialogScope();
    // The last pushed state, or none when nothing is pushed.
    void popScope();

    [[nodiscard]] std::size_t depth() const { return stack_.size(); }

private:
    std::vector<ActiveScopeState> stack_;
};

// Lives while something watches it: the focused editor, or showAppDialog
// while its dialog is open.
inline const platform::state::NotifierProvider<ActiveScopeNotifier> activeScopeProvider{
    QStringLiteral("activeScopeProvider"), app::state::catalogueOptions("activeScopeProvider")};

}  // namespace app::dialogs
