/*
 * Opens the drawer and keeps a busy flag set while it is open. runAction sets the flag, awaits
 * showMindmapDrawerSheet and clears the flag again before a failure goes on to the caller.
 */
#include "spectrum_editor/session/drawer/mindmap_drawer_sheet.h"

#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"

#include <exception>

namespace editor {

QCoro::Task<> MindmapDrawerSheet::runAction(QPointer<DrawerBusyFlag> busy, QPointer<QWidget> button,
                                            MindmapDrawerInputs inputs) {
    if (!busy || busy->value()) co_return;
    busy->set(true);
    const auto clear = [&] {
        if (button && busy) busy->set(false);
    };
    // The exception is held back so that success and failure both pass through the same clearing
    // step.
    std::exception_ptr failure;
    try {
        co_await showMindmapDrawerSheet(std::move(inputs));
    } catch (...) {
        failure = std::current_exception();
    }
    clear();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> MindmapDrawerSheet::openPublishDialog(QWidget* context, Container& container, SpectrumPtr spectrum) {
    return openSpectrumPublishDialog(context, container, std::move(spectrum));
}

QCoro::Task<> showMindmapDrawerSheet(MindmapDrawerInputs inputs) {
    const auto& build = requireSlot(workspaceViewSlots().mindmapDrawerBody, "mindmapDrawerBody");
    // The rows are built once, before the sheet opens, and moved into its builder, so later state
    // changes don't alter them.
    auto rows = mindmapDrawerRows(inputs);
    auto& container = *inputs.container;
    (void)co_await showNamedBottomSheet([&build, &container, rows = std::move(rows)] { return build(container, rows); },
                                        inputs.context, SheetSide::leftToRight, QStringLiteral("MindmapDrawerSheet"));
}

}  // namespace editor
