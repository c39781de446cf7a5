/*
 * Tells the author what the edit lock and the version check report, through a delayed line of
 * text, a warning dialog and a dialog with three choices. Each of the three widgets has a
 * ProviderWatcher whose callback reads canSaveAndSync first and, without it, does not read the
 * widget's own provider. Otherwise it compares the new value with what the widget remembers, so
 * that repeated callbacks do not repeat the notice. The dialogs run in detached coroutines that
 * can outlive the widget, which is why they hold it through a QPointer. One busy flag, shared by
 * the version listener, its dialog and the resolver, keeps a second choice from starting while one
 * runs.
 */
#include "spectrum_editor/views/workspace/edit_session_dialogs.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "spectrum_editor/session/conflict/mindmap_version_conflict.h"
#include "spectrum_editor/session/conflict/version_conflict_resolver.h"
#include "spectrum_editor/session/lock/mindmap_lock_heartbeat.h"
#include "spectrum_editor/session/route/route_inputs.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;
using editor::MindmapLockHeartbeatState;

// A check answered sooner than this, say after 300 ms, never shows the text.
constexpr auto kNoticeDelay = std::chrono::milliseconds(500);

// The version dialog: its text, then its three choices in their order.
class VersionConflictDialog : public ui::Dialog {
public:
    // The text is filled in once from the stored conflict, so a later change of the provider does
    // not alter an open dialog.
    VersionConflictDialog(platform::state::Container& container, editor::MindmapVersionConflict conflict,
                          std::shared_ptr<bool> busy, std::function<void()> onClosed)
        : ui::Dialog(QString::fromUtf8(kVersionConflictTitle)), container_(container), conflict_(std::move(conflict)),
          busy_(std::move(busy)), onClosed_(std::move(onClosed)) {
        setObjectName(QStringLiteral("version-conflict-dialog"));
        titleLabel()->setTextFormat(Qt::PlainText);
        const QString local = conflict_.localVersion ? QString::number(*conflict_.localVersion) : QStringLiteral("未知");
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // All three values go into one arg call, which replaces the markers in a single pass: a
        // title that itself contains %2 stays as it is.
        auto* first = new ui::Label(QStringLiteral("「%1」在云端已更新到版本 %2，而本地仍保留版本 %3 的未同步修改。")
                                        .arg(conflict_.title, QString::number(conflict_.cloudVersion), local));
        // The title comes from data; as plain text, any tags in it are shown and not rendered.
        first->setTextFormat(Qt::PlainText);
        first->setWordWrap(true);
        first->setObjectName(QStringLiteral("version-conflict-text"));
        column->addWidget(first);
        column->addSpacing(12);
        auto* second = new ui::Label(QStringLiteral("请选择如何处理："));
        second->setTextFormat(Qt::PlainText);
        column->addWidget(second);
        setBody(body);
        addChoice(QStringLiteral("保留本地"), editor::MindmapVersionConflictChoice::keepLocal, ui::ButtonVariant::outline);
        addChoice(QStringLiteral("覆盖为云端"), editor::MindmapVersionConflictChoice::overwriteCloud,
                  ui::ButtonVariant::outline);
        addChoice(QStringLiteral("保留二者"), editor::MindmapVersionConflictChoice::keepBoth, ui::ButtonVariant::primary);
    }

    // Takes the state from the shared flag, so it has to run again after the flag changes: once
    // when a press has started the resolver, and again through `done`.
    void refreshBusy() {
        for (auto* button : buttons_) button->setEnabled(!*busy_);
    }

private:
    void addChoice(const QString& label, editor::MindmapVersionConflictChoice choice, ui::ButtonVariant variant) {
        auto* button = new ui::Button(label, variant);
        addAction(button);
        buttons_.push_back(button);
        connect(button, &QAbstractButton::clicked, this, [this, choice] {
            if (*busy_) return;
            // The dialog may be deleted while the resolution still waits; `close` and `done` then
            // find a null pointer and do nothing.
            const QPointer<VersionConflictDialog> self(this);
            auto page = std::make_shared<app::dialogs::WidgetPageContext>(this);
            const auto close = [self] {
                if (self) ui::closeModalOf(self);
            };
            const auto done = [self] {
                if (self) self->refreshBusy();
            };
            // The resolver sets the busy flag itself (and refuses a press
            // while it is set), before its first wait: the buttons go off
            // right after the start.
            platform::async::startDetached(
                [](editor::MindmapVersionConflictChoice choice, editor::MindmapVersionConflict conflict,
                   std::shared_ptr<app::dialogs::PageContext> page, std::function<void()> close,
                   std::function<void()> done, platform::state::Container* container,
                   std::shared_ptr<bool> busy) -> QCoro::Task<> {
                    // All that is used here arrives as a parameter, which the coroutine frame
                    // keeps. Captures would be gone with the temporary lambda once the coroutine
                    // has suspended.
                    co_await editor::resolveVersionConflictChoice(choice, std::move(conflict), page, close, done,
                                                                  *container, busy);
                    // A failure leaves the dialog open with its buttons on again.
                    done();
                }(choice, conflict_, page, close, done, &container_, busy_),
                QStringLiteral("VersionConflictDialog.resolve"));
            // The start may already have run far enough to delete the dialog, so its members are
            // touched only behind this check.
            if (self) refreshBusy();
        });
    }

    platform::state::Container& container_;
    editor::MindmapVersionConflict conflict_;
    // Owned jointly with the listener and the running coroutine, so the flag can still be written
    // after the dialog is gone.
    std::shared_ptr<bool> busy_;
    std::function<void()> onClosed_;
    std::vector<ui::Button*> buttons_;
};

}  // namespace

EditLockCheckingNotice::EditLockCheckingNotice(platform::state::Container& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("edit-lock-checking-notice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    text_ = new ui::Label(QString::fromUtf8(kLockCheckingText), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    text_->setTextFormat(Qt::PlainText);
    text_->setMaxLines(1);
    text_->hide();
    row->addWidget(text_);
    // The callback uses `watcher_` and `text_`, so its first run is left to refresh(), when both
    // are set.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

// Runs on each change of a watched provider and turns the heartbeat state into a running timer, a
// visible text or neither.
void EditLockCheckingNotice::update() {
    const auto capabilities = watcher_->watch(editor::editorCapabilitiesProvider);
    // A pending timer is stopped here too, or the text could still appear after the capability is
    // gone.
    if (!capabilities.canSaveAndSync) {
        timer_.cancel();
        visible_ = false;
        text_->hide();
        return;
    }
    const auto state = watcher_->watch(editor::mindmapLockHeartbeatProvider);
    const bool checking = state == MindmapLockHeartbeatState::checking;
    // Only the step into checking starts the timer. Further callbacks during the same check leave
    // it running, so the delay counts from the start of the check.
    if (checking && !checking_) {
        const QPointer<EditLockCheckingNotice> self(this);
        timer_.start(kNoticeDelay, [self] {
            // The notice may be deleted, or the check over, by the time the timer fires.
            if (!self || !self->checking_) return;
            self->visible_ = true;
            self->text_->show();
        });
    } else if (!checking) {
        timer_.cancel();
        visible_ = false;
        text_->hide();
    }
    // Stored last, because the test above needs the value of the previous run.
    checking_ = checking;
}

EditLockConflictListener::EditLockConflictListener(platform::state::Container& container, QWidget* parent)
    : QWidget(parent) {
    // Mouse events pass through to whatever lies under this widget.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
        if (!watcher_->watch(editor::editorCapabilitiesProvider).canSaveAndSync) return;
        const auto state = watcher_->watch(editor::mindmapLockHeartbeatProvider);
        // Only these two states allow another warning. With conflict, checking, conflict the
        // dialog opens once; with conflict, healthy, conflict it opens twice.
        if (state == MindmapLockHeartbeatState::healthy || state == MindmapLockHeartbeatState::idle) {
            shown_ = false;
            return;
        }
        if (state != MindmapLockHeartbeatState::conflict || shown_) return;
        // Set before the coroutine starts, so a callback that arrives while the dialog is open
        // does not open a second one.
        shown_ = true;
        platform::async::startDetached(
            [](QPointer<QWidget> self) -> QCoro::Task<> {
                if (!self) co_return;
                (void)co_await app::dialogs::showAppDialog(
                    [] {
                        auto* dialog = new ui::Dialog(QString::fromUtf8(kLockConflictTitle),
                                                      QString::fromUtf8(kLockConflictText));
                        dialog->setObjectName(QStringLiteral("edit-lock-conflict-dialog"));
                        dialog->titleLabel()->setTextFormat(Qt::PlainText);
                        dialog->descriptionLabel()->setTextFormat(Qt::PlainText);
                        dialog->addCloseAction(QStringLiteral("我知道了"), ui::ButtonVariant::primary);
                        return dialog;
                    },
                    self);
            }(this),
            QStringLiteral("EditLockConflictListener"));
    });
    watcher_->refresh();
}

VersionConflictListener::VersionConflictListener(platform::state::Container& container, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
        if (!watcher_->watch(editor::editorCapabilitiesProvider).canSaveAndSync) return;
        // Holds a conflict while one is pending; an empty value allows the dialog to open for the
        // next one.
        const auto conflict = watcher_->watch(editor::mindmapVersionConflictProvider);
        if (!conflict) {
            shown_ = false;
            return;
        }
        if (shown_) return;
        shown_ = true;
        const QPointer<VersionConflictListener> self(this);
        platform::async::startDetached(
            [](QPointer<VersionConflictListener> self, platform::state::Container* container,
               editor::MindmapVersionConflict conflict, std::shared_ptr<bool> busy) -> QCoro::Task<> {
                if (!self) co_return;
                // The builder captures copies of the conflict and the busy pointer, so it does not
                // depend on the listener's members when it is called.
                ui::ModalBuilder builder = [container, conflict, busy, self]() -> QWidget* {
                    return new VersionConflictDialog(*container, conflict, busy, {});
                };
                // An exception is reported here and does not leave the coroutine, so the reset of
                // `shown_` below is reached in either case.
                try {
                    ui::ModalOptions options;
                    options.barrierDismissible = false;
                    options.escapeCloses = false;
                    (void)co_await app::dialogs::showAppModal(builder, self, options);
                } catch (...) {
                    app::dialogs::reportError(std::current_exception(), QStringLiteral("VersionConflictListener"));
                }
                // The dialog has closed or failed to open; a later callback that still finds a
                // conflict may show it again.
                if (self) self->shown_ = false;
            }(self, &watcher_->container(), *conflict, busy_),
            QStringLiteral("VersionConflictListener"));
    });
    watcher_->refresh();
}

}  // namespace workspace
