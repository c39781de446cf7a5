#pragma once

#include "content/formulas/math_input_dialog_model.h"
#include "platform/math/math_layout.h"

#include <QString>

#include <memory>

namespace platform::math {
class MathRenderer;
}

// What the formula dialog shows once the renderer has had its say.
namespace content::formulas {

// The preview under "总览": the formula in text style at the dialog's size,
// or a line in its place.
struct MathFormulaPreview {
    enum class Kind {
        formula,
        syntaxError,  // "公式语法错误", in the error colour
        empty,        // "请填写公式参数", in the muted colour
    };
    Kind kind = Kind::empty;
    std::shared_ptr<const platform::math::MathLayout> layout;
    double fontSize = kDefaultFormulaFontSize;

    [[nodiscard]] QString text() const;
};
[[nodiscard]] MathFormulaPreview mathFormulaPreviewOf(const MathPreviewRequest& request,
                                                      platform::math::MathRenderer& renderer);

// One chip of the current element's parts: its label and "：", then the
// part rendered at 14 (scaled down to stay within 100 wide), or, when the
// renderer cannot read it, its LaTeX as text (12, muted, cut with an
// ellipsis).
struct MathSlotChipView {
    static constexpr double kFormulaSize = 14;
    static constexpr double kMaxFormulaWidth = 100;

    int index = 0;
    QString label;  // with "："
    std::shared_ptr<const platform::math::MathLayout> layout;
    double pixelSize = kFormulaSize;
    QString fallbackText;  // the LaTeX, when there is no layout
};
[[nodiscard]] MathSlotChipView mathSlotChipViewOf(const MathSlotChip& chip, platform::math::MathRenderer& renderer);

}  // namespace content::formulas
