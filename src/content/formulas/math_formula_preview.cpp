/*
 * Asks the renderer to lay out LaTeX and packs the answer into plain values that widgets can paint
 * without calling it again: a shared layout with its size, or a text in its place.
 */
#include "content/formulas/math_formula_preview.h"

#include "platform/math/math_renderer.h"

namespace content::formulas {

QString MathFormulaPreview::text() const {
    switch (kind) {
        case Kind::formula: return {};
        case Kind::syntaxError: return QStringLiteral("公式语法错误");
        case Kind::empty: return QStringLiteral("请填写公式参数");
    }
    return {};
}

MathFormulaPreview mathFormulaPreviewOf(const MathPreviewRequest& request, platform::math::MathRenderer& renderer) {
    MathFormulaPreview preview;
    preview.fontSize = request.fontSize;
    // The defaults already mean "empty" with no layout, so blank input never reaches the renderer
    // and is not shown as a syntax error.
    if (request.latex.isEmpty()) return preview;
    const auto result = renderer.layout(request.latex, platform::math::MathStyle::text);
    preview.kind = result.ok() ? MathFormulaPreview::Kind::formula : MathFormulaPreview::Kind::syntaxError;
    preview.layout = result.layout();
    return preview;
}

MathSlotChipView mathSlotChipViewOf(const MathSlotChip& chip, platform::math::MathRenderer& renderer) {
    MathSlotChipView view;
    view.index = chip.index;
    view.label = chip.label + QStringLiteral("：");
    const auto result = renderer.layout(chip.renderedLatex(), platform::math::MathStyle::text);
    if (!result.ok()) {
        // The fallback shows chip.latex, not the renderedLatex() string that was just tried.
        view.fallbackText = chip.latex;
        return view;
    }
    view.layout = result.layout();
    // Measured at full size first, then shrunk in proportion: a part 200 wide gets 14 * 100 / 200
    // = 7.
    const double width = view.layout->metrics(MathSlotChipView::kFormulaSize).width;
    if (width > MathSlotChipView::kMaxFormulaWidth)
        view.pixelSize = MathSlotChipView::kFormulaSize * MathSlotChipView::kMaxFormulaWidth / width;
    return view;
}

}  // namespace content::formulas
