#pragma once

#include "content/format/math_embed_data.h"
#include "content/formulas/math_input_dialog_state.h"

#include <functional>
#include <memory>

namespace platform::richtext {
class RichTextController;
}

namespace content::formulas {

class LatexCodeController;
class MathVisualEditor;

// The LaTeX the dialog would store: the code text as it stands in mode
// custom, the root slot's LaTeX in mode visual ("\;" for an empty tree).
[[nodiscard]] QString latexToSubmit(MathInputMode mode, const MathVisualEditor& visual,
                                    const LatexCodeController& code);

using MathSubmitCallback = std::function<void(const content::format::MathEmbedData&)>;

// The dialog's confirmation, up to its closing: the level editor committed
// first in mode visual; the formula of the dialog's LaTeX, its size when one
// was chosen, the tree in mode visual (none in mode custom) and no
// templateId; handed to `onSubmit`, or, without one, put in place of the
// controller's selection as a new formula embed with the caret after it.
// Returns what it stored.
content::format::MathEmbedData submitMathInput(const MathInputDialogState& state, MathVisualEditor& visual,
                                               const LatexCodeController& code,
                                               platform::richtext::RichTextController& controller,
                                               const MathSubmitCallback& onSubmit);

}  // namespace content::formulas
