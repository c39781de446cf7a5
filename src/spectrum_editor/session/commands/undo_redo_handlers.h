#pragma once

#include "platform/state/notifier.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace editor {

// The undo and redo of an editor without a rich-text controller of its own
// (the solution-flow editor), which it registers while it has the focus.
struct UndoRedoHandlers {
    std::function<QCoro::Task<>()> onUndo;
    std::function<QCoro::Task<>()> onRedo;
    bool canUndo = false;
    bool canRedo = false;
    // The focus node of the editor that registered them.
    std::shared_ptr<void> owner;
};

class UndoRedoHandlersNotifier : public platform::state::Notifier<std::shared_ptr<const UndoRedoHandlers>> {
public:
    std::shared_ptr<const UndoRedoHandlers> build() override { return nullptr; }
    void set(std::shared_ptr<const UndoRedoHandlers> handlers) { setState(std::move(handlers)); }
    void clear() { setState(nullptr); }
};

extern const platform::state::NotifierProvider<UndoRedoHandlersNotifier> undoRedoHandlersProvider;

}  // namespace editor
