/*
 * Leads from a node preview into the node editor. A click starts openPreviewForArgs detached; it
 * reads the spectrum in edit and the preview's state, settles which node and problem to open, and
 * waits on the editor route. A confirmed edit goes through the route's onCommit to
 * commitEditedNode, while a listener on the preview's provider is held from before the push until
 * the route ends.
 */
#include "learning/preview/edit_previewed_node_button.h"

#include "learning/preview/preview_content_state.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QPointer>

namespace learning::preview {

// `container` is held by reference across the wait and inside onCommit, so it must outlive the
// open editor. Without a context, a loaded spectrum in edit, or args, the call ends with nothing
// opened.
QCoro::Task<> openPreviewForArgs(QWidget* context, platform::state::Container& container, PreviewArgsPtr args) {
    const auto value = container.read(editor::editMindmapProvider);
    const auto* state = value.valueOrNull();
    if (!context || !state || !args) co_return;
    const PreviewContentKey key{args};
    auto node = args->node;
    int problemIndex = 0;
    const auto preview = container.read(previewContentProvider(key));
    // What the preview shows wins over the arguments: a preview at index 2 opens its own node at
    // 2, while one with no data yet opens args->node at 0.
    if (const auto* shown = preview.valueOrNull(); shown && shown->node) {
        node = shown->node;
        problemIndex = shown->currentIndex;
    }
    if (!node) co_return;
    // The preview is kept while its editor is open, so that the save's
    // reload of the node's open previews reaches the page's own state.
    auto keep = container.listen(previewContentProvider(key), [](const auto&) {});
    // The context may be destroyed while the editor is open, so the commit gets a guarded pointer
    // that turns null instead of dangling.
    QPointer<QWidget> guard(context);
    co_await editor::pushNodeEditorRoute(
        context, {.args = editor::buildPreviewContentArgs(*state, args->spectrumId, node, problemIndex),
                  .onCommit = [&container, guard](editor::NodeEditResult result) -> QCoro::Task<> {
                      co_await editor::commitEditedNode(container, std::move(result), guard, true);
                  }});
    keep.close();
}

EditPreviewedNodeButton::EditPreviewedNodeButton(platform::state::Container& container, PreviewArgsPtr args,
                                                 QWidget* parent)
    : Button(QStringLiteral("编辑"), platform::ui::ButtonVariant::outline, parent) {
    setObjectName(QStringLiteral("edit-previewed-node"));
    // The lambda keeps its own args and hands a copy to each click, so the button can be used
    // repeatedly.
    connect(this, &QAbstractButton::clicked, this, [this, &container, args = std::move(args)] {
        platform::async::startDetached(openPreviewForArgs(this, container, args),
                                       QStringLiteral("EditPreviewedNodeButton"));
    });
}

}  // namespace learning::preview
