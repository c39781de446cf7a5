#pragma once

#include "platform/math/math_layout.h"
#include "platform/richtext/op.h"

#include <QFont>
#include <QString>

#include <memory>
#include <vector>

namespace content::formulas {

// One inline span of a short rich text: a text, or a formula laid out by the
// LaTeX renderer, shown in the middle of the line.
struct RichInlineSpan {
    enum class Kind { text, formula };

    Kind kind = Kind::text;
    QString text;  // a text span's text
    QFont font;    // the base style; a formula's carries the formula's own size
    std::shared_ptr<const platform::math::MathLayout> formula;
    double formulaPixelSize = 0;

    [[nodiscard]] bool isText() const { return kind == Kind::text; }
};

// The spans that show the insert operations of a Delta document as one run
// of text with formulas, in `baseStyle`. A formula the renderer cannot read
// shows "公式渲染错误"; any other embed shows "[embed]"; operations other than
// inserts are skipped; the line breaks at the very end are dropped.
[[nodiscard]] std::vector<RichInlineSpan> richInlineSpansOfDelta(const std::vector<platform::richtext::Op>& ops,
                                                                 const QFont& baseStyle);

// The pixel size of a font, whichever way its size was given.
[[nodiscard]] double pixelSizeOf(const QFont& font);

}  // namespace content::formulas
