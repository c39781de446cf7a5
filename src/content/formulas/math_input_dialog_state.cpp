/*
 * Chooses the state a formula dialog opens with and then changes it one field at a time: each
 * controller method copies the current state, edits the copy and hands it to setState. Equality
 * and hash of the JSON argument both ignore key order, which they must do together for equal
 * dialog arguments to reach one controller.
 */
#include "content/formulas/math_input_dialog_state.h"

#include "platform/json/json_text.h"
#include "platform/richtext/json_equivalence.h"

namespace content::formulas {

bool operator==(const EquivalentJson& a, const EquivalentJson& b) {
    return platform::richtext::jsonEquivalent(a.value, b.value);
}

QString EquivalentJson::toString() const { return platform::json::toQString(platform::json::encode(value)); }

MathInputDialogState initialMathInputDialogState(const MathInputDialogArgs& args) {
    MathInputDialogState state;
    // LaTeX "x^2" without a visual tree gives custom; the same LaTeX with a tree, or empty LaTeX,
    // gives visual.
    state.mode = !args.visual && args.latex && !args.latex->isEmpty() ? MathInputMode::custom : MathInputMode::visual;
    if (args.fontSize && *args.fontSize > 0) {
        state.fontSize = *args.fontSize;
        state.fontSizeChosen = true;
    }
    return state;
}

void MathInputDialogController::setMode(MathInputMode mode) {
    auto next = state();
    next.mode = mode;
    setState(next);
}

void MathInputDialogController::setFontSize(double size) {
    auto next = state();
    next.fontSize = size;
    next.fontSizeChosen = true;
    setState(next);
}

void MathInputDialogController::toggleFontSlider() {
    auto next = state();
    next.fontSliderOpen = !next.fontSliderOpen;
    setState(next);
}

}  // namespace content::formulas

std::size_t std::hash<content::formulas::EquivalentJson>::operator()(
    const content::formulas::EquivalentJson& json) const noexcept {
    return platform::richtext::jsonHash(json.value);
}
