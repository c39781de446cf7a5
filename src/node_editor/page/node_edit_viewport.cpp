/*
 * Keeps a toolbar registry told where a page's focused rich-text editor and its scroll area are.
 * attach looks up the toolbar host, joins the registry, and connects to scrolling and to the
 * application's focus changes. A focus move picks the active editor, puts event filters on it and
 * its boxes, and queues one report for after the frame; scrolling reports directly, thinned by
 * distance and time. Both ways end in reportViewport, which writes under the page's node key.
 * attach has to run once the page has its parents, because the scroll area is searched for
 * upwards.
 */
#include "node_editor/page/node_edit_viewport.h"

#include "app/dialogs/active_scope.h"
#include "app/dialogs/provider_scope.h"
#include "content/editor/editor_focus_scope.h"
#include "content/editor/editor_overlay_toolbar.h"
#include "content/editor/node_editor_registry.h"
#include "platform/async/clock.h"
#include "platform/async/frame_scheduler.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>

namespace node_editor {

std::optional<QRect> globalRectOf(const QWidget* view) {
    if (!view || !view->isVisible() || view->width() <= 0 || view->height() <= 0) return std::nullopt;
    // The size is the widget's own, so a part that a scroll area clips still counts as covered.
    return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
}

NodeEditViewport::NodeEditViewport(QWidget* page, QString nodeKey, bool embedded)
    : QObject(page), page_(page), nodeKey_(std::move(nodeKey)), embedded_(embedded) {}

NodeEditViewport::~NodeEditViewport() {
    // With the host gone or its registry disposed there is no entry left to remove, and registry()
    // yields null.
    if (auto* registry = this->registry()) registry->unregisterPage(nodeKey_);
}

content::editor::NodeEditorRegistry* NodeEditViewport::registry() const {
    // The guarded pointer turns null when the host is destroyed; isDisposed covers a host that
    // outlives its registry's disposal.
    return host_ && !host_->registry().isDisposed() ? &host_->registry() : nullptr;
}

void NodeEditViewport::attach() {
    // Once a host was found, further calls do nothing, so no signal is connected twice. Without a
    // host, host_ stays null and a later call looks again.
    if (!page_ || host_) return;
    host_ = content::editor::EditorOverlayToolbar::of(page_);
    auto* registry = this->registry();
    if (!registry) return;
    registry->registerPage(embedded_, nodeKey_);
    // The nearest scroll area wins. Without one scroll_ stays null, and reports fall back on the
    // values already in the entry.
    for (QWidget* view = page_->parentWidget(); view; view = view->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(view)) {
            scroll_ = scroll;
            break;
        }
    if (scroll_) connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &NodeEditViewport::onScrolled);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    // The focus may have entered the page before the connection was made, and no signal would tell
    // of it.
    onFocusChanged(QApplication::focusWidget());
}

void NodeEditViewport::onFocusChanged(QWidget* now) {
    // Focus that goes elsewhere, such as to the toolbar or another window, leaves the active
    // editor as it was.
    if (!page_ || !now || !page_->isAncestorOf(now)) return;
    QWidget* editor = now;
    // The focus can sit on a child inside the editor, so climb to the editor itself. The loop ends
    // at an editor, the page or null, and the cast below relies on the last two being turned away
    // first.
    while (editor && editor != page_ && !qobject_cast<platform::richtext::RichTextEditor*>(editor))
        editor = editor->parentWidget();
    if (!editor || editor == page_) return;
    // This comes before the same-editor test, so going back to the same field makes its scope the
    // focused one again without new filters.
    registerFocusedEditor(static_cast<platform::richtext::RichTextEditor*>(editor));
    if (editor == activeEditor_) return;
    activeEditor_ = editor;
    watchPlacementOf(editor);
    // After the frame: the editor's box is laid out by then.
    reportAfterTheFrame();
}

void NodeEditViewport::watchPlacementOf(QWidget* editor) {
    for (const auto& view : placement_)
        if (view) view->removeEventFilter(this);
    placement_.clear();
    // A box that moves shifts the editor on screen without a move event for the editor itself, so
    // each box up to the page is watched.
    for (QWidget* view = editor; view && view != page_; view = view->parentWidget()) {
        view->installEventFilter(this);
        placement_.emplace_back(view);
    }
}

bool NodeEditViewport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) reportAfterTheFrame();
    return QObject::eventFilter(watched, event);
}

void NodeEditViewport::reportAfterTheFrame() {
    // Several moves in one frame lead to a single report; the flag drops before that report, so
    // later moves can queue the next.
    if (reportPending_) return;
    reportPending_ = true;
    QPointer<NodeEditViewport> self(this);
    platform::async::addPostFrameCallback([self] {
        if (!self) return;
        self->reportPending_ = false;
        self->reportViewport();
    });
}

void NodeEditViewport::registerFocusedEditor(platform::richtext::RichTextEditor* editor) {
    // A field tagged with its scope becomes the floating toolbar's active
    // editor; the toolbar's own presses keep the keyboard where it is.
    auto* registry = this->registry();
    const auto scope = content::editor::taggedEditorFocusScope(editor);
    // An editor turned away here is still tracked by the caller as the active one, so its place is
    // reported all the same.
    if (!registry || !scope || !content::editor::isRichTextScope(*scope)) return;
    const QPointer<platform::richtext::RichTextEditor> guarded(editor);
    // The key joins node and scope: node key n1 and scope name x give n1:x.
    registry->registerEditor({.controller = editor->controller(),
                              .editorKey = nodeKey_ + QLatin1Char(':') + content::editor::focusScopeName(*scope),
                              .requestFocus =
                                  [guarded] {
                                      if (guarded && !guarded->hasFocus()) guarded->setFocus(Qt::OtherFocusReason);
                                  },
                              .onToolbarAction = {},
                              .editor = guarded},
                             *scope, nodeKey_);
    registry->setFocused(*scope, nodeKey_);
    if (auto* container = app::dialogs::ProviderScope::containerOf(page_))
        container->read(app::dialogs::activeScopeProvider.notifier())->setActive(*scope, editor->controller());
}

void NodeEditViewport::onScrolled(int offset) {
    const auto now = platform::async::clock().now();
    // The first call passes because both values are empty. After a report at 120, 121 goes out at
    // once, while 120 again is dropped until the interval has passed.
    const bool moved = !lastOffset_ || std::abs(offset - *lastOffset_) >= 1;
    const bool late = !lastReport_ || now - *lastReport_ >= content::editor::NodeEditorRegistry::kScrollNoticeInterval;
    if (!moved && !late) return;
    lastOffset_ = offset;
    lastReport_ = now;
    reportViewport();
}

void NodeEditViewport::reportViewport() {
    auto* registry = this->registry();
    if (!registry) return;
    registry->registerPage(embedded_, nodeKey_);
    const auto& current = registry->entryFor(nodeKey_);
    std::optional<double> top;
    // A hidden or empty scroll area has no box; the entry's current top is kept then, or else its
    // last known one.
    if (const auto box = globalRectOf(scroll_))
        top = box->top();
    else
        top = current.viewportTop ? current.viewportTop : current.lastViewportTop;
    const auto offset = scroll_ ? std::optional<double>(scroll_->verticalScrollBar()->value()) : current.scrollOffset;
    registry->updateViewport(globalRectOf(activeEditor_), offset, nodeKey_, top);
}

}  // namespace node_editor
