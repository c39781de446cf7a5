#pragma once

#include "content/embeds/todo_type_option.h"
#include "platform/json/json.h"
#include "platform/state/subscription.h"
#include "platform/ui/dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}
namespace platform::ui {
class Select;
class Switch;
class TextField;
}

namespace content::embeds {

using platform::json::Json;

// The to-do dialog: "插入待办事项" (or "编辑待办事项" for an existing payload)
// with the content, the type and, when editing, "已解决". Saving inserts the
// to-do at the controller's selection, or hands the payload to `onSaved`.
// Nothing changes when the controller is gone or disposed by then.
class TodoEditDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    using OnSaved = std::function<void(const Json& payload)>;

    TodoEditDialog(platform::state::Container& container,
                   std::weak_ptr<platform::richtext::RichTextController> controller, std::optional<Json> existing,
                   OnSaved onSaved = {});
    ~TodoEditDialog() override;

    // A type from the select or the manager; an id the loaded options lack
    // becomes 0.
    void chooseType(qint64 id);
    [[nodiscard]] qint64 chosenTypeId() const { return typeId_; }
    // False, with the toast "请输入待办内容", for empty content.
    bool save();

    [[nodiscard]] platform::ui::TextField* contentField() const { return content_; }
    [[nodiscard]] platform::ui::Select* typeSelect() const { return select_; }
    [[nodiscard]] platform::ui::Switch* resolvedSwitch() const { return resolved_; }

private:
    void showOptions();
    QCoro::Task<> manageTypes();

    platform::state::Container& container_;
    std::weak_ptr<platform::richtext::RichTextController> controller_;
    std::optional<Json> existing_;
    OnSaved onSaved_;
    std::vector<TodoTypeOption> options_;
    bool optionsLoaded_ = false;
    qint64 typeId_ = 0;
    platform::ui::TextField* content_;
    platform::ui::Select* select_;
    platform::ui::Switch* resolved_ = nullptr;
    platform::state::Subscription optionsSubscription_;
};

// Shows the dialog over `context` and waits until it closes.
[[nodiscard]] QCoro::Task<> showTodoEditDialog(QWidget* context,
                                               std::shared_ptr<platform::richtext::RichTextController> controller,
                                               std::optional<Json> existing = std::nullopt,
                                               TodoEditDialog::OnSaved onSaved = {});

// A tap on a to-do: the dialog on its payload; the save replaces that to-do
// (found again by its id, else at the offset it was tapped at).
[[nodiscard]] QCoro::Task<> openAuthorTodoEditor(QWidget* context,
                                                 std::shared_ptr<platform::richtext::RichTextController> controller,
                                                 qint64 offset, Json payload);

// The author's id as the dialogs sign to-dos with: the signed-in user's
// author id, none without one.
[[nodiscard]] std::optional<QString> signedInAuthorIdIn(platform::state::Container& container);

}  // namespace content::embeds
