/*
 * Holds a text and tells its listeners of real changes only, until dispose() freezes it.
 */
#include "content/formulas/latex_code_controller.h"

namespace content::formulas {

void LatexCodeController::setText(const QString& text) {
    // Stopping on equal text also ends the round when a listener writes the same text back.
    if (disposed_ || text == text_) return;
    text_ = text;
    listeners_.notify();
}

platform::state::Subscription LatexCodeController::addListener(Listener listener) {
    if (disposed_) return {};
    return listeners_.add(std::move(listener));
}

void LatexCodeController::dispose() {
    disposed_ = true;
    listeners_.clear();
}

}  // namespace content::formulas
