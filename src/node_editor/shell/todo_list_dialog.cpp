#include "node_editor/shell/todo_list_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "content/embeds/author_todo_embed_builder.h"
#include "content/embeds/todo_type_option.h"
#include "content/embeds/todo_type_options_provider.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/views/staging/reported_flow.h"
#include "spectrum_editor/views/staging/rich_title_line.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace node_editor {

namespace {

namespace ui = platform::ui;
using content::embeds::TodoTypeOption;

constexpr int kWidth = 720;
constexpr int kHeight = 520;

// Needs an entry with a node, which collectTodoEntries() provides. The label keeps its natural
// width and the title takes the rest through its stretch of 1, limited to one line.
QWidget* placeOfEntry(const TodoListEntry& entry, const TodoTypeOption& type) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new ui::Label(type.name + QStringLiteral(" · ") + entry.label + QStringLiteral(" · "),
                                 ui::TextRole::bodySmall, ui::ColorRole::mutedForeground));
    auto* title = new workspace::RichTitleLine(entry.node->title(), {.pixelSize = 12, .maxLines = 1});
    title->setObjectName(QStringLiteral("todo-entry-node-title"));
    row->addWidget(title, 1);
    return line;
}

// Builds only the look of a row; rebuild() connects the press, because the jump needs the
// container and the opener.
ui::ListTile* rowOfEntry(const TodoListEntry& entry, const std::vector<TodoTypeOption>& options) {
    const auto type = content::embeds::todoTypeById(options, entry.todo.todo.typeId);
    auto* tile = new ui::ListTile;
    tile->setObjectName(QStringLiteral("todo-entry-") + entry.todo.todo.id);
    auto* icon = new ui::IconView(content::embeds::todoTypeIconLigature(type.icon), 20);
    icon->setColor(QColor::fromRgba(content::embeds::parseTodoTypeColor(type.color)));
    tile->setLeading(icon);
    const auto& text = entry.todo.todo.content;
    tile->setTitle(text.isEmpty() ? QStringLiteral("未命名待办") : text);
    tile->titleLabel()->setMaxLines(1);
    tile->setSubtitleWidget(placeOfEntry(entry, type));
    tile->setClickable(true);
    return tile;
}

}  // namespace

TodoListView::TodoListView(platform::state::Container& container, QPointer<QWidget> opener, QWidget* parent)
    : QWidget(parent), container_(container), opener_(std::move(opener)) {
    setObjectName(QStringLiteral("todo-list-view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // rebuild() uses both layout() and watcher_, so the layout is created and the watcher assigned
    // before refresh() is called.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { rebuild(); });
    watcher_->refresh();
}

// Gives null for an index out of range, and so for every index while the skeleton or the empty
// notice is shown, as rows_ is empty then.
QWidget* TodoListView::row(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[std::size_t(index)] : nullptr;
}

void TodoListView::rebuild() {
    // Both providers are watched ahead of the early returns, so a build that ends in the skeleton
    // or the empty notice has registered for the types as well.
    const auto value = watcher_->watch(editor::editMindmapProvider);
    const auto typesValue = watcher_->watch(content::embeds::todoTypeOptionsProvider);
    const auto* types = typesValue.valueOrNull();
    // Until the types have a value the default type stands in alone, so the rows need not wait for
    // them.
    const std::vector<TodoTypeOption> options =
        types ? *types : std::vector<TodoTypeOption>{content::embeds::defaultTodoType()};
    // Deletion is deferred because a rebuild may happen while a signal of an old row is still
    // being handled. The pointer and both vectors are cleared at once, so nothing here refers to
    // the outgoing widgets.
    if (body_) body_->deleteLater();
    body_ = nullptr;
    rows_.clear();
    entries_.clear();
    const auto* state = value.valueOrNull();
    if (!state) {
        body_ = new app::shared_views::TodoListSkeleton;
        layout()->addWidget(body_);
        return;
    }
    entries_ = collectTodoEntries(*state);
    if (entries_.empty()) {
        auto* empty = new ui::Label(QStringLiteral("暂无待办事项"), ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
        empty->setObjectName(QStringLiteral("todo-list-empty"));
        empty->setAlignment(Qt::AlignCenter);
        body_ = empty;
        layout()->addWidget(body_);
        return;
    }
    auto* scroll = new ui::ScrollArea;
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* container = &container_;
    // entries_ and rows_ are filled in the same order, so an index means the same to-do in both.
    for (const auto& entry : entries_) {
        auto* tile = rowOfEntry(entry, options);
        rows->addWidget(tile);
        rows_.push_back(tile);
        // The jump data is copied into the handler, so it does not depend on entries_, which the
        // next rebuild clears. With the tile as context object, the connection ends when the tile
        // is destroyed.
        connect(tile, &ui::ListTile::clicked, tile, [this, tile, container, jump = todoJumpEntryOf(entry)] {
            // The jump runs over the opener, which stays when the dialog closes.
            QPointer<QWidget> row(tile);
            // If the opener is gone the tile itself carries the flow, and then the flow's context
            // disappears together with the dialog.
            QWidget* over = opener_ ? opener_.data() : tile;
            workspace::startReportedFlow(over, QStringLiteral("TodoListView.open"),
                                         [container, jump, row](QPointer<QWidget> context) -> QCoro::Task<> {
                                             if (!context) co_return;
                                             // The callback closes the dialog found around the
                                             // row. A rebuild during the jump may have deleted
                                             // that row, hence the guarded pointer.
                                             co_await editor::jumpToTodo(context, *container, jump, [row] {
                                                 if (row) ui::closeModalOf(row);
                                             });
                                         });
        });
    }
    // The stretch takes up spare height, so a few rows stay at the top instead of spreading out.
    rows->addStretch(1);
    scroll->setWidget(list);
    body_ = scroll;
    layout()->addWidget(body_);
}

TodoListDialog::TodoListDialog(platform::state::Container& container, QPointer<QWidget> opener, QWidget* parent)
    : ui::Dialog(QStringLiteral("待办事项"), {}, parent) {
    setObjectName(QStringLiteral("todo-list-dialog"));
    // The limit is 720 + 48 = 768, wider than the fixed box, so the box keeps its full width.
    setMaxWidth(kWidth + 48);
    auto* box = new QWidget;
    box->setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the layout below makes the box its owner.
    list_ = new TodoListView(container, std::move(opener));
    column->addWidget(list_);
    setBody(box);
    addAction(new app::shared_views::DialogCloseButton);
}

QCoro::Task<> showTodoListDialog(QWidget* context, platform::state::Container& container) {
    // The container is held by plain pointer and has to outlive the dialog. The opener is guarded,
    // since it may be destroyed while the dialog is awaited.
    auto* c = &container;
    QPointer<QWidget> opener(context);
    (void)co_await app::dialogs::showAppDialog([c, opener] { return new TodoListDialog(*c, opener); }, context);
}

}  // namespace node_editor
