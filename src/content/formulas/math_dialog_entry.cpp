/*
 * Keeps one process-wide dialog function and sends the formula actions through it. editMathEmbed
 * turns a formula of the document into a request whose onSubmit writes back at the same offset,
 * and showMathInputDialog hands that request to the registered function.
 */
#include "content/formulas/math_dialog_entry.h"

#include "content/formulas/math_embed_insertion.h"
#include "platform/core/failure.h"

namespace content::formulas {

namespace {

ShowMathInputDialog& registered() {
    // Made on first use, so registering works whatever the order in which static objects are set
    // up.
    static ShowMathInputDialog show;
    return show;
}

}  // namespace

void registerShowMathInputDialog(ShowMathInputDialog show) { registered() = std::move(show); }

bool hasMathInputDialog() { return static_cast<bool>(registered()); }

QCoro::Task<> showMathInputDialog(QWidget* context, RichTextControllerPtr controller, MathInputDialogRequest request) {
    // A copy held by the coroutine while the dialog is open, so registering another entry
    // meanwhile does not destroy the function being run.
    const auto show = registered();
    if (!show) throw platform::StateError(QStringLiteral("No formula dialog is registered (showMathInputDialog)."));
    co_await show(context, std::move(controller), std::move(request));
}

QCoro::Task<> editMathEmbed(QWidget* context, RichTextControllerPtr controller,
                            content::format::SelectedMathEmbed selected) {
    MathInputDialogRequest request;
    request.latex = selected.data.latex;
    request.fontSize = selected.data.fontSize;
    request.visual = selected.data.visual;
    // Weak, so that the request does not keep the document alive by itself; taken here because
    // controller is moved from below.
    std::weak_ptr<platform::richtext::RichTextController> target = controller;
    request.onSubmit = [target, offset = selected.offset,
                        templateId = selected.data.templateId](const content::format::MathEmbedData& data) {
        const auto controller = target.lock();
        if (!controller) throw platform::StateError(QStringLiteral("The edited document is gone."));
        insertCustomEmbedAt(*controller, data.fontSize, data.latex, offset, templateId, data.visual);
    };
    co_await showMathInputDialog(context, std::move(controller), std::move(request));
}

}  // namespace content::formulas
