/*
 * Connects formula embeds to the rich text editor. For each embed the builder gathers font,
 * colours and flags from the editor's context and makes a view, which leaves measuring and
 * painting to MathEmbedView. A tap travels from the view through tapMathEmbed to the callback
 * given to the builder, by default one that opens the formula dialog.
 */
#include "content/formulas/math_embed_builder.h"

#include "content/clipboard/embed_builder_texts.h"
#include "content/format/embed_types.h"
#include "content/formulas/math_dialog_entry.h"
#include "content/formulas/math_embed_view.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/theme_lookup.h"

#include <QPainter>
#include <QPointer>

namespace content::formulas {

namespace {

class MathEmbedEditorView : public platform::richtext::EmbedView {
public:
    MathEmbedEditorView(const MathEmbedViewInputs& inputs, QWidget* editor, MathEmbedTapCallback onTap)
        : view_(inputs), editor_(editor), onTap_(std::move(onTap)) {}

    // The argument plays no part: the formula was measured when the view was made, and its size
    // stays fixed.
    [[nodiscard]] QSizeF size(double) const override { return view_.size(); }
    [[nodiscard]] double baseline(double) const override { return view_.baseline(); }
    void paint(QPainter& painter, const QRectF& rect) const override { view_.paint(painter, rect.topLeft()); }
    void setHovered(bool hovered) override { view_.setHovered(hovered); }
    void setPressed(bool pressed) override { view_.setPressed(pressed); }
    // An embed whose data could not be read has nothing to open, so it takes no tap even in an
    // editable document.
    [[nodiscard]] bool hasTap() const override { return view_.isEditable() && view_.data().has_value(); }
    [[nodiscard]] QString tooltip() const override { return view_.errorText(); }

    void tap(qint64 offset) override {
        // The QPointer turns null when the editor widget is destroyed, and the cast then gives
        // null too, so a late tap ends at the check below.
        auto* editor = qobject_cast<platform::richtext::RichTextEditor*>(editor_.data());
        if (!editor || !view_.data() || !onTap_) return;
        // tap() returns at once while the dialog may stay open for long, so the coroutine runs
        // detached; the text names it for whoever reports on it.
        platform::async::startDetached(tapMathEmbed(editor, editor->controller(), *view_.data(), offset, onTap_),
                                       QStringLiteral("a tap on a formula"));
    }

private:
    MathEmbedView view_;
    QPointer<QWidget> editor_;
    MathEmbedTapCallback onTap_;
};

}  // namespace

MathEmbedBuilder::MathEmbedBuilder(MathEmbedTapCallback onTap) : onTap_(std::move(onTap)) {}

MathEmbedTapCallback MathEmbedBuilder::defaultTap() {
    // The registration is looked up at each tap, not when the callback is made, so a builder
    // created before the dialog registers works as soon as it has.
    return [](QWidget* context, RichTextControllerPtr controller,
              content::format::SelectedMathEmbed selected) -> QCoro::Task<> {
        // Until the formula dialog registers itself, a tap opens nothing.
        if (!hasMathInputDialog()) co_return;
        co_await editMathEmbed(context, std::move(controller), std::move(selected));
    };
}

QString MathEmbedBuilder::key() const { return content::format::embed_types::math; }

QString MathEmbedBuilder::plainText(const platform::richtext::Json& embed) const {
    return content::clipboard::embedBuilderPlainText(embed);
}

std::unique_ptr<platform::richtext::EmbedView> MathEmbedBuilder::build(
    const platform::richtext::EmbedViewContext& context) const {
    // The palette supplies the text colour only; the error and accent colours come from the theme
    // that belongs to it.
    const auto theme = platform::ui::themeForPalette(context.palette);
    MathEmbedViewInputs inputs;
    inputs.embedValue = context.embed;
    inputs.readOnly = context.readOnly;
    // With an empty callback the view is not editable, and so shows no hover tint and no
    // placeholder box.
    inputs.hasTapCallback = bool(onTap_);
    inputs.textFont = context.font;
    inputs.textColor = context.palette.color(QPalette::Text);
    inputs.colors = {context.palette.color(QPalette::Text), theme->colors.destructive, theme->colors.primary};
    return std::make_unique<MathEmbedEditorView>(inputs, context.editor, onTap_);
}

}  // namespace content::formulas
