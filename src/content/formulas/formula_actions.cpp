/*
 * Connects the formula button and taps on rendered formulas to the dialogs that edit them. Both
 * paths first look the formula up in the controller's current document, then hand the controller
 * on by move, so it must not be used afterwards.
 */
#include "content/formulas/formula_actions.h"

#include "content/format/math_embed_location.h"
#include "content/formulas/math_visual_editor.h"
#include "platform/richtext/rich_text_controller.h"

namespace content::formulas {

QCoro::Task<> pressFormulaInsertButton(QWidget* context, RichTextControllerPtr controller) {
    const auto selected = content::format::findMathEmbedAtSelection(controller->document(), controller->selection());
    if (!selected) {
        co_await showMathInputDialog(context, std::move(controller));
        co_return;
    }
    co_await editMathEmbed(context, std::move(controller), *selected);
}

MathEmbedTapCallback openTappedElementCallback(std::weak_ptr<MathVisualEditor> editor) {
    return [editor = std::move(editor)](QWidget*, RichTextControllerPtr,
                                        content::format::SelectedMathEmbed selected) -> QCoro::Task<> {
        // The lock keeps the editor alive during the call; once the editor is gone, a tap does
        // nothing.
        if (const auto builder = editor.lock()) builder->openTappedElement(selected);
        co_return;
    };
}

// The callback is held by value, so its captures live in this coroutine's frame until the awaited
// task ends.
QCoro::Task<> tapMathEmbed(QWidget* context, RichTextControllerPtr controller, content::format::MathEmbedData data,
                           qint64 nodeOffset, MathEmbedTapCallback onTap) {
    // The lookup reads data and controller, so it must finish before both are moved below.
    const qint64 offset =
        content::format::locateMathEmbedOffset(controller->document(), data.latex, nodeOffset, data.templateId)
            .value_or(nodeOffset);
    co_await onTap(context, std::move(controller), content::format::SelectedMathEmbed{offset, std::move(data)});
}

}  // namespace content::formulas
