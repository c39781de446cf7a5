/*
 * Plugs the real formula dialog into the entry that math_dialog_entry keeps, so that the formula
 * actions can open it without knowing its class.
 */
#include "content/formulas/install_formula_dialog.h"

#include "app/dialogs/provider_scope.h"
#include "app/dialogs/show_app_dialog.h"
#include "content/formulas/math_dialog_entry.h"
#include "content/formulas/math_input_dialog.h"
#include "platform/core/failure.h"

#include <QPointer>
#include <QWidget>

namespace content::formulas {

void installFormulaDialog() {
    registerShowMathInputDialog([](QWidget* context, RichTextControllerPtr controller,
                                   MathInputDialogRequest request) -> QCoro::Task<> {
        auto* container = app::dialogs::ProviderScope::containerOf(context);
        if (!container) throw platform::StateError(QStringLiteral("The formula dialog needs a state container above its context."));
        // Taken once, before the dialog exists; a later resize of the window does not change this
        // value.
        const int width = mathInputDialogBodyWidth(context->window()->width());
        co_await app::dialogs::showAppDialog(
            [container, controller = std::move(controller), request = std::move(request), width]() mutable {
                // Both captures are moved out, so this builder can make one dialog only; a second
                // call would pass on moved-from values.
                return new MathInputDialog(*container, std::move(controller), std::move(request), width);
            },
            context);
    });
}

}  // namespace content::formulas
