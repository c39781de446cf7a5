#pragma once

#include "platform/math/math_error.h"

#include <QColor>
#include <QPointF>

#include <memory>
#include <variant>

class QPainter;

namespace platform::math {

// A formula's extent at one size, in the painter's logical pixels. Height is
// above the baseline and depth below it; the axis (the height of a fraction
// bar, where a formula centres on surrounding text) is above the baseline.
struct MathMetrics {
    double width = 0;
    double height = 0;
    double depth = 0;
    double axisHeight = 0;
};

// A laid-out formula. It serves every size: `pixelSize` is the em of the
// formula (the font size in pixels), and everything scales linearly with it.
class MathLayout {
public:
    virtual ~MathLayout() = default;

    [[nodiscard]] virtual MathMetrics metrics(double pixelSize) const = 0;

    // Paints with the baseline's left end at `baselineOrigin`. `color` is the
    // colour of everything the formula does not colour itself with \color.
    virtual void paint(QPainter& painter, QPointF baselineOrigin, double pixelSize, const QColor& color) const = 0;
};

// Either a layout or the reason there is none.
class MathLayoutResult {
public:
    MathLayoutResult(std::shared_ptr<const MathLayout> layout) : value_(std::move(layout)) {}
    MathLayoutResult(MathError error) : value_(std::move(error)) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<std::shared_ptr<const MathLayout>>(value_); }
    // Null when !ok().
    [[nodiscard]] std::shared_ptr<const MathLayout> layout() const {
        const auto* layout = std::get_if<std::shared_ptr<const MathLayout>>(&value_);
        return layout ? *layout : nullptr;
    }
    // Only meaningful when !ok().
    [[nodiscard]] const MathError& error() const {
        static const MathError none{};
        const auto* error = std::get_if<MathError>(&value_);
        return error ? *error : none;
    }

private:
    std::variant<std::shared_ptr<const MathLayout>, MathError> value_;
};

}  // namespace platform::math
