#pragma once

#include "content/format/selected_math_embed.h"
#include "content/formulas/math_input_dialog_model.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QWidget;

namespace platform::richtext {
class RichTextController;
}

// How the formula actions reach the formula dialog. The dialog is shown by
// the application's dialog layer, which comes later in the link order and
// registers itself here at start-up.
namespace content::formulas {

using RichTextControllerPtr = std::shared_ptr<platform::richtext::RichTextController>;

// Shows the formula dialog over `context` for the controller and completes,
// with no value, when the dialog closes.
using ShowMathInputDialog =
    std::function<QCoro::Task<>(QWidget* context, RichTextControllerPtr controller, MathInputDialogRequest request)>;

// Installs the dialog layer's entry (an empty function removes it).
void registerShowMathInputDialog(ShowMathInputDialog show);
[[nodiscard]] bool hasMathInputDialog();

// Through the registered entry; fails with platform::StateError when none is.
[[nodiscard]] QCoro::Task<> showMathInputDialog(QWidget* context, RichTextControllerPtr controller,
                                                MathInputDialogRequest request = {});

// Opens the dialog on a formula of the document: prefilled with its LaTeX,
// size and visual tree, and confirmed into its place (insertCustomEmbedAt)
// with its templateId kept. The tap callback of the editors' formulas.
[[nodiscard]] QCoro::Task<> editMathEmbed(QWidget* context, RichTextControllerPtr controller,
                                          content::format::SelectedMathEmbed selected);

}  // namespace content::formulas
