#pragma once

#include "content/formulas/formula_actions.h"
#include "platform/richtext/embed_view.h"

namespace content::formulas {

// The builder of "math" embeds in every editor: the formula drawn by
// MathEmbedView, and a tap that goes through tapMathEmbed to its callback
// (editMathEmbed by default). Without a registered formula dialog the tap
// of the default callback does nothing.
class MathEmbedBuilder : public platform::richtext::EmbedBuilder {
public:
    explicit MathEmbedBuilder(MathEmbedTapCallback onTap = defaultTap());
    [[nodiscard]] QString key() const override;
    [[nodiscard]] QString plainText(const platform::richtext::Json& embed) const override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;

    // editMathEmbed, inert while no formula dialog is registered.
    [[nodiscard]] static MathEmbedTapCallback defaultTap();

private:
    MathEmbedTapCallback onTap_;
};

}  // namespace content::formulas
