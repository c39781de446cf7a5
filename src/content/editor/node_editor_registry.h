#pragma once

#include "app/dialogs/active_scope.h"
#include "platform/async/clock.h"
#include "platform/state/observer_list.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}

namespace content::editor {

using app::dialogs::AppFocusScope;

// What an editor registers for its scope: its controller, its editor key
// and its callbacks. The registry stores it without looking inside.
struct RichFieldActions {
    std::shared_ptr<platform::richtext::RichTextController> controller;
    QString editorKey;
    std::function<void()> requestFocus;
    std::function<void()> onToolbarAction;
    // The field's editor, for the floating toolbar's formatting row; none
    // for an editor the toolbar does not serve.
    QPointer<platform::richtext::RichTextEditor> editor;
};

struct NodeEditorRegistrationChanges;

// One node of a registry. Replaced by updated copies, never changed in place.
struct NodeEditorRegistration {
    QString nodeKey;
    // The global top of the page's scroll view, and the active editor's
    // toolbar area in global coordinates.
    std::optional<double> viewportTop;
    std::optional<QRect> editorRect;
    std::map<AppFocusScope, RichFieldActions> fields;
    std::optional<double> lastViewportTop;
    std::optional<QRect> lastEditorRect;
    // Inside the workspace panel rather than a page of its own.
    bool embedded = false;
    // How far the page's scroll view is scrolled.
    std::optional<double> scrollOffset;

    // A value given replaces the field's; `clearEditorRect` wins over one.
    [[nodiscard]] NodeEditorRegistration copyWith(const NodeEditorRegistrationChanges& changes) const;
};

struct NodeEditorRegistrationChanges {
    std::optional<bool> embedded;
    std::optional<double> viewportTop;
    std::optional<QRect> editorRect;
    std::optional<double> scrollOffset;
    std::optional<std::map<AppFocusScope, RichFieldActions>> fields;
    bool clearEditorRect = false;
};

// Whether a viewport update tells the listeners: a change of the rectangle
// or the top does at once; a change of the offset alone only by 1 px or
// more, and at most once per 48 ms of the key's last notification.
struct ViewportChange {
    bool rectOrTopChanged = false;
    std::optional<double> offsetBefore;
    std::optional<double> offsetAfter;
    std::optional<std::chrono::milliseconds> lastNotified;
    std::chrono::milliseconds now{0};
};
enum class ViewportNotice { silent, notify, notifyAndRecord };
[[nodiscard]] ViewportNotice shouldNotify(const ViewportChange& change);

// The rich-text scopes; the registry accepts only these.
[[nodiscard]] bool isRichTextScope(AppFocusScope scope);

// Which editors exist for which node and scope, which has the focus, and
// which should take it next, so that toolbars follow the focus and a page
// can hand the focus to an editor still being built.
class NodeEditorRegistry {
public:
    static constexpr std::chrono::milliseconds kRequestedFocusLife{300};
    static constexpr std::chrono::milliseconds kScrollNoticeInterval{48};

    NodeEditorRegistry() = default;
    NodeEditorRegistry(const NodeEditorRegistry&) = delete;
    NodeEditorRegistry& operator=(const NodeEditorRegistry&) = delete;

    void registerEditor(const RichFieldActions& actions, AppFocusScope scope, const QString& nodeKey);
    void unregisterEditor(AppFocusScope scope, const QString& nodeKey);
    void setFocused(AppFocusScope scope, const QString& nodeKey);
    void clearFocused(const QString& nodeKey, AppFocusScope scope);
    // A token for the newest pending request; none for another scope.
    [[nodiscard]] std::optional<int> requestPendingFocus(AppFocusScope scope, const QString& nodeKey);
    // Acts only for the newest token.
    void clearPendingFocus(int token);
    // The requested focus lasts 300 ms on the async clock; a newer request
    // keeps its own target and its own time.
    void requestFocus(AppFocusScope scope, const QString& nodeKey);
    [[nodiscard]] bool isTargeted(AppFocusScope scope, const QString& nodeKey) const;

    // The node's registration, made with no fields on first use.
    [[nodiscard]] const NodeEditorRegistration& entryFor(const QString& nodeKey);
    [[nodiscard]] const NodeEditorRegistration* registrationOf(const QString& nodeKey) const;

    // A page's own entry: made, or given its new `embedded`; the same again
    // tells no one.
    void registerPage(bool embedded, const QString& nodeKey);
    // Drops the entry and every focus target of the page (a requested or
    // pending one bumps its counter, so its delayed clearing does nothing).
    void unregisterPage(const QString& nodeKey);
    // Where the page's active editor and scroll view are; a missing top or
    // offset keeps the stored one, a missing rectangle drops it.
    void updateViewport(std::optional<QRect> editorRect, std::optional<double> scrollOffset, const QString& nodeKey,
                        std::optional<double> viewportTop);
    // Stores an updated copy (geometry reports of the page) and tells the
    // listeners; storeRegistration leaves telling them to the caller.
    void replaceRegistration(NodeEditorRegistration registration);
    void storeRegistration(NodeEditorRegistration registration);
    [[nodiscard]] const std::map<QString, NodeEditorRegistration>& registrations() const { return registrations_; }

    [[nodiscard]] std::optional<QString> focusedKey() const { return focusedKey_; }
    [[nodiscard]] std::optional<AppFocusScope> focusedScope() const { return focusedScope_; }
    [[nodiscard]] std::optional<QString> requestedKey() const { return requestedKey_; }
    [[nodiscard]] std::optional<AppFocusScope> requestedScope() const { return requestedScope_; }
    [[nodiscard]] int requestSerial() const { return requestSerial_; }
    [[nodiscard]] std::optional<QString> pendingKey() const { return pendingKey_; }
    [[nodiscard]] int pendingToken() const { return pendingToken_; }

    [[nodiscard]] platform::state::Subscription addListener(std::function<void()> listener);
    // Tells the listeners at once, or after the frame while a layout runs
    // (LayoutPhase); nothing once disposed.
    void notifySafely();
    void dispose();
    [[nodiscard]] bool isDisposed() const { return disposed_; }

    // Marks a layout in progress on this thread for as long as it lives.
    class LayoutPhase {
    public:
        LayoutPhase();
        ~LayoutPhase();
        LayoutPhase(const LayoutPhase&) = delete;
        LayoutPhase& operator=(const LayoutPhase&) = delete;
        [[nodiscard]] static bool active();
    };

private:
    std::map<QString, NodeEditorRegistration> registrations_;
    std::optional<QString> focusedKey_;
    std::optional<AppFocusScope> focusedScope_;
    std::optional<QString> requestedKey_;
    std::optional<AppFocusScope> requestedScope_;
    int requestSerial_ = 0;
    std::optional<QString> pendingKey_;
    std::optional<AppFocusScope> pendingScope_;
    int pendingToken_ = 0;
    std::map<int, platform::async::ScheduledCall> expiries_;
    std::map<QString, std::chrono::milliseconds> lastNotified_;
    platform::state::ObserverList<> listeners_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool disposed_ = false;
};

}  // namespace content::editor
