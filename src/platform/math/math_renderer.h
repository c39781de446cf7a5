#pragma once

#include "platform/math/math_layout.h"
#include "platform/math/math_style.h"

#include <QString>

#include <memory>

namespace platform::math {

// Turns LaTeX math into layouts. One process-wide instance serves the UI
// thread; it never throws and never logs a single formula's failure.
class MathRenderer {
public:
    virtual ~MathRenderer() = default;
    [[nodiscard]] virtual MathLayoutResult layout(const QString& latex, MathStyle style) = 0;
};

// The registered renderer, or the built-in LaTeX renderer when none is.
[[nodiscard]] MathRenderer& mathRenderer();

// Installs the process-wide renderer (a test double, a stand-in); null puts
// the built-in one back.
void registerMathRenderer(std::shared_ptr<MathRenderer> renderer);

// Registers a renderer for the lifetime of a scope and restores the previous
// registration afterwards (tests).
class MathRendererOverride {
public:
    explicit MathRendererOverride(std::shared_ptr<MathRenderer> renderer);
    ~MathRendererOverride();
    MathRendererOverride(const MathRendererOverride&) = delete;
    MathRendererOverride& operator=(const MathRendererOverride&) = delete;

private:
    std::shared_ptr<MathRenderer> previous_;
};

}  // namespace platform::math
