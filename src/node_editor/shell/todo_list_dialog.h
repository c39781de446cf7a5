#pragma once

#include "node_editor/shell/todo_entries.h"
#include "platform/ui/dialog.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace node_editor {

// The open to-dos of the spectrum in edit, one row each: the type's icon in
// its colour, the content ("未命名待办" when empty) and, below, the type, the
// place and the node's title. A press jumps to the to-do and closes the
// dialog around the list. Follows the spectrum and the author's types.
class TodoListView : public QWidget {
    Q_OBJECT

public:
    // `opener` is the view the dialog was opened over, where the jump runs.
    TodoListView(platform::state::Container& container, QPointer<QWidget> opener, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<TodoListEntry>& entries() const { return entries_; }
    // The row of entry `index`, pressable (tests).
    [[nodiscard]] QWidget* row(int index) const;

private:
    void rebuild();

    platform::state::Container& container_;
    QPointer<QWidget> opener_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QWidget* body_ = nullptr;
    std::vector<TodoListEntry> entries_;
    std::vector<QWidget*> rows_;
};

// "待办事项": the list in a box of 720 x 520, closed with "关闭".
class TodoListDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    TodoListDialog(platform::state::Container& container, QPointer<QWidget> opener, QWidget* parent = nullptr);
    [[nodiscard]] TodoListView* list() const { return list_; }

private:
    TodoListView* list_;
};

QCoro::Task<> showTodoListDialog(QWidget* context, platform::state::Container& container);

}  // namespace node_editor
