/*
 * Hands out the process's one renderer: whichever was registered last, or, while the slot is
 * empty, a built-in one made on first use and kept until exit.
 */
#include "platform/math/math_renderer.h"

#include "platform/math/latex_math_renderer.h"

namespace platform::math {
namespace {

std::shared_ptr<MathRenderer>& registeredRenderer() {
    static std::shared_ptr<MathRenderer> renderer;
    return renderer;
}

MathRenderer& builtInRenderer() {
    // Never destroyed: its fonts must not outlive the application's font database at exit.
    static auto* renderer = new LatexMathRenderer();
    return *renderer;
}

}  // namespace

MathRenderer& mathRenderer() {
    if (const auto& renderer = registeredRenderer()) return *renderer;
    return builtInRenderer();
}

void registerMathRenderer(std::shared_ptr<MathRenderer> renderer) {
    registeredRenderer() = std::move(renderer);
}

// The old registration is saved before the body replaces it, so nested overrides must end in
// reverse order.
MathRendererOverride::MathRendererOverride(std::shared_ptr<MathRenderer> renderer) : previous_(registeredRenderer()) {
    registerMathRenderer(std::move(renderer));
}

MathRendererOverride::~MathRendererOverride() {
    registerMathRenderer(std::move(previous_));
}

}  // namespace platform::math
