/*
 * Builds the icon buttons for undo, redo and adding a root node, each kept current by a watcher
 * that calls its update(). That method stores whether a press may act, and the click handler tests
 * the stored flag, since a muted button still takes clicks. The watcher and the widgets that
 * update() touches must be assigned before the first refresh, which is why refresh ends each
 * constructor.
 */
#include "spectrum_editor/views/mindmap/workspace/workspace_edit_buttons.h"

#include "app/dialogs/report_error.h"
#include "app/errors/app_error.h"
#include "app/errors/to_app_error.h"
#include "app/palette/command_registry.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/route/editor_session_providers.h"

#include <QHBoxLayout>
#include <QPointer>

namespace workspace {
namespace {

namespace ui = platform::ui;

// The layout installs itself on `owner`, which must not have one yet; widgets added to it become
// children of `owner`.
QHBoxLayout* bareRow(QWidget* owner) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

}  // namespace

HistoryStepButton::HistoryStepButton(platform::state::Container& container, Step step, QWidget* parent)
    : QWidget(parent), step_(step) {
    const bool undo = step == Step::undo;
    setObjectName(undo ? QStringLiteral("workspace-undo") : QStringLiteral("workspace-redo"));
    button_ = ui::Button::iconButton(undo ? QStringLiteral("undo") : QStringLiteral("redo"));
    bareRow(this)->addWidget(button_);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // The button stays enabled while muted, so a click with nothing to undo or redo has to be
        // stopped here.
        if (!active_) return;
        const QString id = step_ == Step::undo ? QStringLiteral("mindmap.undo") : QStringLiteral("mindmap.redo");
        platform::async::startDetached(
            app::palette::runWorkspaceCommand(id, {.container = &watcher_->container(), .view = this}), id);
    });
    watcher_->refresh();
}

// This name hides QWidget::update(): a plain update() inside the class reads the state again and
// does not ask for a repaint.
void HistoryStepButton::update() {
    const bool undo = step_ == Step::undo;
    active_ = watcher_->watch(editor::editMindmapProvider.select(
        [undo](const platform::state::AsyncValue<editor::EditMindmapState>& value) {
            // While there is no state, the pointer is null and the button counts as inactive.
            const auto* state = value.valueOrNull();
            return state != nullptr && (undo ? state->canUndo() : state->canRedo());
        }));
    // Enabled either way: a muted icon that does nothing, not a faded button.
    button_->setCursor(active_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    button_->setIconMuted(!active_);
}

AddRootNodeButton::AddRootNodeButton(platform::state::Container& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("add-root-node-button"));
    button_ = ui::Button::iconButton(QStringLiteral("add"));
    bareRow(this)->addWidget(button_);
    // The text starts empty because update() sets it from the load state.
    tooltip_ = new ui::Tooltip(button_, QString());
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // Presses are dropped before the load has given a value and while an earlier press is
        // still being handled.
        if (!loaded_ || opening_) return;
        opening_ = true;
        QPointer<AddRootNodeButton> self(this);
        platform::async::startDetached(
            [](QPointer<AddRootNodeButton> self, platform::state::Container* container) -> QCoro::Task<> {
                try {
                    co_await editor::openAddRootNodeSheet(self, *container);
                } catch (...) {
                    app::dialogs::reportError(std::current_exception(), QStringLiteral("AddRootNodeButton"),
                                              app::dialogs::ErrorDisplayMode::toast, QPointer<QWidget>(self.data()));
                }
                // Cleared after a failure too, or one error would block the button for good.
                if (self) self->opening_ = false;
            }(self, &watcher_->container()),
            QStringLiteral("AddRootNodeButton"));
    });
    watcher_->refresh();
}

QString AddRootNodeButton::tooltipText() const { return tooltip_->text(); }

void AddRootNodeButton::update() {
    const auto value = watcher_->watch(editor::editMindmapProvider);
    loaded_ = value.hasValue();
    // The value is asked for first, so a result with both a value and an error would show as
    // loaded. Each branch sets icon, text and hover, as any other branch may have run before it.
    if (value.hasValue()) {
        button_->setLeadingIcon(QStringLiteral("add"));
        tooltip_->setText(QStringLiteral("新增根节点"));
        tooltip_->setHoverEnabled(true);
    } else if (value.hasError()) {
        button_->setLeadingIcon(ui::icons::errorOutline);
        tooltip_->setText(QStringLiteral("Error: ") + app::errors::toAppError(value.error())->userMessage());
        tooltip_->setHoverEnabled(true);
    } else {
        button_->setLeadingIcon(QStringLiteral("add"));
        tooltip_->setText(QString());
        tooltip_->setHoverEnabled(false);
    }
    // Loading and failure both leave loaded_ false, so the error icon is muted too and a press on
    // it does nothing.
    button_->setIconMuted(!loaded_);
}

}  // namespace workspace
