/*
 * Shows the flow warnings over a widget and returns the choice, keeping a dismissal apart from a
 * refusal.
 */
#include "node_editor/page/confirm_flow_warnings.h"

#include "platform/ui/dialog.h"
#include "spectrum_editor/session/views/flow_save_dialogs.h"

#include <QWidget>

namespace node_editor {

QCoro::Task<std::optional<bool>> confirmFlowWarnings(QPointer<QWidget> context, QStringList messages) {
    if (!context) co_return std::nullopt;
    // Read before the await, so the builder needs no access to the context.
    const int height = context->window() ? context->window()->height() : 800;
    const QVariant answer = co_await platform::ui::showDialog(
        context, [messages, height] { return editor::buildFlowWarningsConfirmDialog(messages, height); });
    // toBool() alone would turn a dismissal into false.
    if (!answer.isValid()) co_return std::nullopt;
    co_return answer.toBool();
}

}  // namespace node_editor
