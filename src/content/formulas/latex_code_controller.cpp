#include "content/formulas/latex_code_controller.h"

#include <algorithm>

namespace content::formulas {

void LatexCodeController::setText(const QString& text) {
    if (disposed_ || text == text_) return;
    text_ = text;
    // A listener may remove itself (or others) while being told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener();
}

std::uint64_t LatexCodeController::addListener(Listener listener) {
    const auto id = nextId_++;
    if (!disposed_) listeners_.emplace_back(id, std::move(listener));
    return id;
}

void LatexCodeController::removeListener(std::uint64_t id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void LatexCodeController::dispose() {
    disposed_ = true;
    listeners_.clear();
}

}  // namespace content::formulas
