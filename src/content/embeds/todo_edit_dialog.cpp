/*
 * Edits one to-do in a dialog that either inserts a new embed at the controller's selection or
 * hands the finished payload to a callback. The constructor builds the fields and then subscribes
 * to the type options; each update refills the select and applies the chosen type id again. Saving
 * builds a payload from the fields and keeps the dialog open when none comes back.
 * openAuthorTodoEditor passes a callback that replaces the tapped to-do, looking for it again at
 * save time because the document may have changed while the dialog was open.
 */
#include "content/embeds/todo_edit_dialog.h"

#include "account/user_state.h"
#include "app/dialogs/provider_scope.h"
#include "app/dialogs/show_app_dialog.h"
#include "content/embeds/author_todo.h"
#include "content/embeds/author_todo_embed_builder.h"
#include "content/embeds/todo_type_dialogs.h"
#include "content/embeds/todo_type_options_provider.h"
#include "platform/async/unawaited.h"
#include "platform/ui/tooltip.h"

#include <QPointer>
#include "platform/core/failure.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/select.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toaster.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace content::embeds {

namespace {

constexpr int kWidth = 400;

// Accepts an integer stored as a JSON number or as text: 12 and " 12 " both give 12. A fraction,
// text such as "3a", a null or a missing key gives none.
std::optional<qint64> integerOf(const Json& payload, const char* key) {
    const auto it = payload.find(key);
    if (it == payload.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<qint64>();
    if (it->is_string()) {
        bool ok = false;
        const qint64 value = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) return value;
    }
    return std::nullopt;
}

// An option of the type select: a dot and the icon in the type's colour,
// then the name.
QWidget* typeOptionView(const TodoTypeOption& type) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QColor color = QColor::fromRgba(parseTodoTypeColor(type.color));
    auto* dot = new QWidget;
    dot->setFixedSize(10, 10);
    // Half of the 10 pixel side as radius makes the square a circle. name() writes the colour
    // without its alpha, so the dot is drawn opaque.
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:5px;").arg(color.name()));
    auto* icon = new platform::ui::IconView(todoTypeIconLigature(type.icon), 16);
    icon->setColor(color);
    layout->addWidget(dot);
    layout->addWidget(icon);
    layout->addWidget(new platform::ui::Label(type.name), 1);
    return row;
}

}  // namespace

std::optional<QString> signedInAuthorIdIn(platform::state::Container& container) {
    const auto user = container.read(account::userStateProvider);
    const auto* value = user.valueOrNull();
    // Two levels can be empty: the provider may have no value, and its value may hold no user.
    if (!value || !*value) return std::nullopt;
    const auto authorId = (*value)->authorId();
    if (!authorId) return std::nullopt;
    return authorId->toString();
}

// The title tests `existing` in the base initialiser, which runs before the member initialiser
// moves it away. From there on the body has to use existing_.
TodoEditDialog::TodoEditDialog(platform::state::Container& container,
                               std::weak_ptr<platform::richtext::RichTextController> controller,
                               std::optional<Json> existing, OnSaved onSaved)
    : platform::ui::Dialog(existing ? QStringLiteral("编辑待办事项") : QStringLiteral("插入待办事项")),
      container_(container),
      controller_(std::move(controller)),
      existing_(std::move(existing)),
      onSaved_(std::move(onSaved)),
      options_{defaultTodoType()} {
    setMaxWidth(kWidth);
    setMinimumWidth(kWidth);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new platform::ui::Label(QStringLiteral("待办内容"), platform::ui::TextRole::label));
    content_ = new platform::ui::TextField;
    content_->setPlaceholderText(QStringLiteral("请输入待办事项内容"));
    if (existing_) {
        const auto view = readAuthorTodoPayload(*existing_);
        // A payload that cannot be read leaves the field empty, and the dialog still opens in its
        // editing form.
        if (view) content_->setText(view->content);
    }
    column->addWidget(content_);
    column->addSpacing(10);
    column->addWidget(new platform::ui::Label(QStringLiteral("待办类型"), platform::ui::TextRole::label));
    select_ = new platform::ui::Select;
    select_->setHint(QStringLiteral("选择待办类型"));
    auto* typeRow = new QWidget;
    auto* typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->setSpacing(8);
    typeLayout->addWidget(select_, 1);
    auto* manage = platform::ui::Button::iconButton(QStringLiteral("tune"));
    new platform::ui::Tooltip(manage, QStringLiteral("管理类型"));
    connect(manage, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(manageTypes(), QStringLiteral("the to-do type manager")); });
    typeLayout->addWidget(manage);
    column->addWidget(typeRow);
    connect(select_, &platform::ui::Select::chosen, this, [this](const QVariant& value) { chooseType(value.toLongLong()); });
    // A missing or unreadable type counts as 0. This has to be set before the subscription below,
    // whose callback passes typeId_ to chooseType().
    typeId_ = existing_ ? integerOf(*existing_, "type_id").value_or(0) : 0;
    if (existing_) {
        column->addSpacing(6);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        // The switch exists only when editing. For a new to-do resolved_ stays null, which save()
        // reads as not resolved.
        resolved_ = new platform::ui::Switch;
        const auto view = readAuthorTodoPayload(*existing_);
        resolved_->setChecked(view && view->isResolved);
        rowLayout->addWidget(resolved_);
        rowLayout->addWidget(new platform::ui::Label(QStringLiteral("已解决")));
        rowLayout->addStretch();
        column->addWidget(row);
    }
    setBody(body);
    addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
    auto* saveButton = new platform::ui::Button(existing_ ? QStringLiteral("更新") : QStringLiteral("插入"));
    connect(saveButton, &QAbstractButton::clicked, this, [this] { save(); });
    addAction(saveButton);

    // Subscribed after the fields are built, because the callback reaches select_ and typeId_
    // through showOptions().
    optionsSubscription_ = container_.listen(
        todoTypeOptionsProvider,
        [this](const platform::state::AsyncValue<std::vector<TodoTypeOption>>& value) {
            if (const auto* options = value.valueOrNull()) {
                options_ = *options;
                optionsLoaded_ = true;
            } else if (value.hasError()) {
                // The error branch leaves optionsLoaded_ as it was, so a failure before the first
                // load keeps the to-do's type id instead of resetting it to 0.
                options_ = {defaultTodoType()};
            }
            showOptions();
        },
        true);
}

TodoEditDialog::~TodoEditDialog() = default;

QCoro::Task<> TodoEditDialog::manageTypes() {
    // The dialog can be deleted while the manager is open; the pointer then turns null and the
    // picked type is dropped.
    QPointer<TodoEditDialog> guard(this);
    const auto picked = co_await showTodoTypeManagerDialog(this, typeId_);
    if (picked && guard) guard->chooseType(*picked);
}

void TodoEditDialog::showOptions() {
    std::vector<platform::ui::Select::Option> entries;
    for (const auto& option : options_) entries.push_back({QVariant::fromValue(option.id), option.name});
    // The row builder gets its own copy of the list, so it does not depend on options_, which the
    // next update replaces.
    const auto options = options_;
    select_->setOptions(std::move(entries), [options](const platform::ui::Select::Option& entry) {
        return typeOptionView(todoTypeById(options, entry.value.toLongLong()));
    });
    // Checks the current id against the new list, so a type deleted in the manager falls back to 0
    // once the shorter list arrives.
    chooseType(typeId_);
}

void TodoEditDialog::chooseType(qint64 id) {
    const bool known = std::any_of(options_.begin(), options_.end(), [id](const auto& option) { return option.id == id; });
    // Until a list has loaded, an unknown id is kept. A to-do of type 7 stays 7 while the options
    // load, then becomes 0 if the loaded list holds only 0 and 3.
    typeId_ = (optionsLoaded_ && !known) ? 0 : id;
    select_->setValue(QVariant::fromValue(typeId_));
}

bool TodoEditDialog::save() {
    AuthorTodoSave request;
    request.existing = existing_;
    request.typeId = typeId_;
    request.content = content_->text();
    request.isResolved = resolved_ && resolved_->isChecked();
    // The signed-in author is looked up at each save, not when the dialog opens.
    request.signedInAuthorId = signedInAuthorIdIn(container_);
    const auto payload = buildAuthorTodoPayload(request);
    if (!payload) {
        if (auto* toaster = platform::ui::Toaster::of(this))
            toaster->show({.title = emptyTodoContentMessage()});
        return false;
    }
    const auto controller = controller_.lock();
    // With the controller gone or disposed neither the callback nor the insertion runs, yet the
    // dialog still closes and the result is true.
    if (controller && !controller->isDisposed()) {
        if (onSaved_) {
            onSaved_(*payload);
        } else {
            const auto edit = insertTodoEmbedAtSelection(controller->document(), controller->selection(), *payload);
            controller->compose(edit.change, platform::richtext::Selection::collapsed(edit.caret));
        }
    }
    platform::ui::closeModalOf(this);
    return true;
}

QCoro::Task<> showTodoEditDialog(QWidget* context, std::shared_ptr<platform::richtext::RichTextController> controller,
                                 std::optional<Json> existing, TodoEditDialog::OnSaved onSaved) {
    auto* container = app::dialogs::ProviderScope::containerOf(context);
    // Thrown inside a coroutine, so the error surfaces where the caller awaits the task.
    if (!container) throw platform::StateError(QStringLiteral("The to-do dialog needs a state container"));
    std::weak_ptr<platform::richtext::RichTextController> weak = controller;
    co_await app::dialogs::showAppDialog(
        [container, weak, existing = std::move(existing), onSaved = std::move(onSaved)]() -> QWidget* {
            return new TodoEditDialog(*container, weak, existing, onSaved);
        },
        context);
}

QCoro::Task<> openAuthorTodoEditor(QWidget* context, std::shared_ptr<platform::richtext::RichTextController> controller,
                                   qint64 offset, Json payload) {
    const auto view = readAuthorTodoPayload(payload);
    // The id is taken from the payload as tapped, because the callback later needs it to find the
    // same to-do. An unreadable payload leaves it empty.
    const QString id = view ? view->id : QString();
    std::weak_ptr<platform::richtext::RichTextController> weak = controller;
    co_await showTodoEditDialog(context, std::move(controller), payload, [weak, id, offset](const Json& saved) {
        const auto target = weak.lock();
        if (!target || target->isDisposed()) return;
        // Edits made meanwhile can move the to-do: tapped at 10, with five characters inserted
        // before it, it is found by id at 15. The tapped offset serves only when the id is not
        // found.
        const qint64 at = offsetOfAuthorTodo(target->document(), id).value_or(offset);
        // When no replacement can be made at that offset, the document is left unchanged.
        if (const auto edit = replaceAuthorTodoEmbed(target->document(), at, saved))
            target->compose(edit->change, platform::richtext::Selection::collapsed(edit->caret));
    });
}

}  // namespace content::embeds
