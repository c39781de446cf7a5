#pragma once

#include "app/dialogs/active_scope.h"
#include "platform/async/clock.h"
#include "platform/state/subscription.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}  // namespace platform::richtext
namespace platform::state {
class Container;
}
namespace content::editor {
class EditorOverlayToolbar;
class NodeEditorRegistry;
}  // namespace content::editor

namespace node_editor::body {

using app::dialogs::AppFocusScope;

// Which of a problem's two fields (the stem, scope contentEditor, and the
// final answer, answerEditor) its toolbars and the editing commands serve,
// kept in step with the fields' focus, the application's active editing
// scope and the floating toolbar's registry of the page. The stem's field
// actions are not registered there: the page would then report the stem's
// place to the floating toolbar while the title has the focus.
//
// A toolbar press activates its field first: the field becomes the active
// scope and the registry's target, gets its focus back after the frame, and
// stays pinned as the target for 300 ms, so that a button, a popover or the
// floating toolbar can take the focus meanwhile. A field that loses its
// focus while the registry still targets it is let go 300 ms later unless
// it got it back. Only the active editor (its tab shown on the page in use)
// claims anything; an editor that stops being it lets the focus go.
class ProblemFieldFocus : public QObject {
    Q_OBJECT

public:
    struct Field {
        QPointer<platform::richtext::RichTextEditor> editor;
        std::shared_ptr<platform::richtext::RichTextController> controller;
    };
    static constexpr std::chrono::milliseconds kPinLife{300};

    // `host` is the problem's editor: the registry is the one of the
    // floating toolbar it sits under, looked up when needed.
    ProblemFieldFocus(platform::state::Container& container, QWidget* host, QString editorNodeKey, Field stem,
                      Field answer);
    ~ProblemFieldFocus() override;

    // contentEditor, answerEditor, or none.
    [[nodiscard]] AppFocusScope target() const { return target_; }
    // The last target that was not none (the stem at first).
    [[nodiscard]] AppFocusScope lastTarget() const { return lastTarget_; }
    [[nodiscard]] std::optional<AppFocusScope> pinnedScope() const { return pinned_; }

    void setActiveEditor(bool active);
    [[nodiscard]] bool isActiveEditor() const { return active_; }

    // A press on a field's toolbar (or a dialog about to open for it).
    void activateEditor(AppFocusScope scope);
    // A toolbar popover of the field opened or closed.
    void onToolbarPopoverChanged(bool open, AppFocusScope scope);
    // The child-node insert dialog of the stem is open: the stem stays the target.
    void setChildInsertDialogOpen(bool open);

signals:
    void targetChanged();

private:
    [[nodiscard]] const Field& fieldOf(AppFocusScope scope) const;
    [[nodiscard]] bool hasFocus(AppFocusScope scope) const;
    [[nodiscard]] content::editor::NodeEditorRegistry* registry();
    [[nodiscard]] AppFocusScope activeScope() const;
    void setActiveScope(AppFocusScope scope, const Field* field);
    void handleFieldFocusChange(bool focused, AppFocusScope scope);
    void releaseFieldFocusIfIdle(AppFocusScope scope);
    void releaseLater(AppFocusScope scope);
    void onRegistryChanged();
    void releasePendingTokens();
    void recompute();

    platform::state::Container& container_;
    QPointer<QWidget> host_;
    QString editorNodeKey_;
    Field stem_;
    Field answer_;
    bool active_ = false;
    AppFocusScope target_ = AppFocusScope::none;
    AppFocusScope lastTarget_ = AppFocusScope::contentEditor;
    std::optional<AppFocusScope> pinned_;
    int activationCounter_ = 0;
    bool childInsertDialogOpen_ = false;
    bool stemPopoverOpen_ = false;
    bool answerPopoverOpen_ = false;
    std::optional<int> stemPendingToken_;
    std::optional<int> answerPendingToken_;
    content::editor::NodeEditorRegistry* registry_ = nullptr;
    QPointer<content::editor::EditorOverlayToolbar> toolbar_;
    platform::state::Subscription registryChanges_;
    platform::state::Subscription scopeChanges_;
    platform::async::ScheduledCall pinRelease_;
    platform::async::ScheduledCall stemRelease_;
    platform::async::ScheduledCall answerRelease_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace node_editor::body
