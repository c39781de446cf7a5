#pragma once

#include "content/format/math_embed_data.h"
#include "platform/json/json.h"
#include "platform/math/math_layout.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace platform::math {
class MathRenderer;
}

namespace content::formulas {

// The theme's colours the formula embed takes by role.
struct MathEmbedColors {
    QColor foreground;
    QColor destructive;
    QColor primary;
};

// What the editor knows about the embed it shows and its surroundings.
struct MathEmbedViewInputs {
    platform::json::Json embedValue;  // the insert's embed value
    bool readOnly = false;
    bool hasTapCallback = false;
    QFont textFont;                    // the surrounding text style (its error texts use it)
    std::optional<double> textFontSize;
    std::optional<QColor> textColor;
    MathEmbedColors colors;
};

// A formula embed as a paintable object of an editor: measured once when
// made, painted at a top-left corner as often as the editor likes. The
// editor's embed handler hosts it and sets the hover and press flags.
//
// Size: the formula's own, else the surrounding text's, else 18. Colour:
// the text's, else the theme's foreground. An editable formula (not
// read-only, with a tap callback) whose LaTeX holds "\;", "\phantom" or
// "\square" sits in a tinted box at least 1.5 × 1.2 sizes large, so that an
// empty template stays visible and tappable; a read-only one never does.
class MathEmbedView {
public:
    enum class Content {
        formula,
        unrecognised,  // "公式渲染错误: 未识别的公式类型"
        renderError,   // "公式渲染错误: " + the LaTeX
    };

    static constexpr double kDefaultSize = 18;
    static constexpr double kHoverAlpha = 0.06;
    static constexpr double kPressAlpha = 0.14;

    explicit MathEmbedView(const MathEmbedViewInputs& inputs);
    MathEmbedView(const MathEmbedViewInputs& inputs, platform::math::MathRenderer& renderer);

    [[nodiscard]] Content content() const { return content_; }
    [[nodiscard]] const std::optional<content::format::MathEmbedData>& data() const { return data_; }
    [[nodiscard]] double fontSize() const { return size_; }
    [[nodiscard]] QColor color() const { return color_; }
    [[nodiscard]] bool isEditable() const { return editable_; }
    [[nodiscard]] bool isPlaceholder() const { return placeholder_; }
    [[nodiscard]] bool drawsPlaceholderBox() const { return editable_ && placeholder_ && layout_; }
    // The error line shown in place of the formula; empty for a formula.
    [[nodiscard]] const QString& errorText() const { return errorText_; }

    [[nodiscard]] QSizeF size() const { return bounds_; }
    // From the top edge down to the baseline the embed sits on.
    [[nodiscard]] double baseline() const { return baseline_; }
    // Where the formula's baseline starts, from the top-left corner.
    [[nodiscard]] QPointF formulaOrigin() const { return formulaOrigin_; }

    void setHovered(bool hovered) { hovered_ = hovered; }
    void setPressed(bool pressed) { pressed_ = pressed; }

    void paint(QPainter& painter, QPointF topLeft) const;

private:
    void measureError(const QFont& font);

    Content content_ = Content::unrecognised;
    std::optional<content::format::MathEmbedData> data_;
    std::shared_ptr<const platform::math::MathLayout> layout_;
    double size_ = kDefaultSize;
    QColor color_;
    QColor destructive_;
    QColor primary_;
    QFont errorFont_;
    QString errorText_;
    bool editable_ = false;
    bool placeholder_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
    QSizeF bounds_;
    double baseline_ = 0;
    QPointF formulaOrigin_;
};

// The placeholder test: a substring test on the LaTeX.
[[nodiscard]] bool isPlaceholderLatex(const QString& latex);

}  // namespace content::formulas
