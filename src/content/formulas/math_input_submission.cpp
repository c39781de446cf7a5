/*
 * Turns the dialog's mode, editors and size into the formula data to store, then delivers it
 * either to the callback or into the rich-text controller. The mode decides where the LaTeX comes
 * from and whether a tree goes with it.
 */
#include "content/formulas/math_input_submission.h"

#include "content/formulas/latex_code_controller.h"
#include "content/formulas/math_embed_insertion.h"
#include "content/formulas/math_formula_json.h"
#include "content/formulas/math_formula_latex.h"
#include "content/formulas/math_visual_editor.h"

namespace content::formulas {

QString latexToSubmit(MathInputMode mode, const MathVisualEditor& visual, const LatexCodeController& code) {
    if (mode == MathInputMode::custom) return code.text();
    return latexOfSlot(*visual.root());
}

content::format::MathEmbedData submitMathInput(const MathInputDialogState& state, MathVisualEditor& visual,
                                               const LatexCodeController& code,
                                               platform::richtext::RichTextController& controller,
                                               const MathSubmitCallback& onSubmit) {
    const bool visualMode = state.mode == MathInputMode::visual;
    // Edits reach the tree only after a delay, so the outstanding ones are written now; the LaTeX
    // and the JSON below both read the root slot.
    if (visualMode) visual.commitLevel();
    content::format::MathEmbedData data;
    data.latex = latexToSubmit(state.mode, visual, code);
    if (state.fontSizeChosen) data.fontSize = state.fontSize;
    if (visualMode) data.visual = mathSlotToJson(*visual.root());
    if (onSubmit) onSubmit(data);
    else replaceSelectionWithMathEmbed(controller, data.latex, data.visual, data.fontSize);
    return data;
}

}  // namespace content::formulas
