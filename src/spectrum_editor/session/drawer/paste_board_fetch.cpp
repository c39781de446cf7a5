/*
 * Awaits the picker, hands a chosen node to the callback and then pops back to the editor page,
 * testing the guarded context after each await because the widget may be destroyed meanwhile.
 */
#include "spectrum_editor/session/drawer/paste_board_fetch.h"

#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"

#include <QPointer>

namespace editor {

QCoro::Task<> fetchFromPasteBoard(QWidget* context, platform::state::Container& container,
                                  std::function<QCoro::Task<>(NodePtr node)> onNode) {
    const QPointer<QWidget> guard(context);
    const auto node = co_await requireSlot(workspaceViewSlots().pasteBoardPicker, "pasteBoardPicker")(context, container);
    if (!node || !guard) co_return;
    co_await onNode(node);
    if (guard) popToEditorPage(guard);
}

}  // namespace editor
