#pragma once

#include "content/format/math_embed_data.h"
#include "content/format/selected_math_embed.h"
#include "content/formulas/math_dialog_entry.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

// What the formula buttons and a tap on a rendered formula do.
namespace content::formulas {

// The formula button ("插入公式") of the rich toolbar and of the other
// editors: with a formula at the caret, the dialog edits it in place
// (editMathEmbed); without one, the dialog inserts a new formula at the
// selection.
[[nodiscard]] QCoro::Task<> pressFormulaInsertButton(QWidget* context, RichTextControllerPtr controller);

// The builder's tap callback: editMathEmbed in the editors, the nested
// builder's openTappedElement in the formula dialog's level editor.
using MathEmbedTapCallback =
    std::function<QCoro::Task<>(QWidget* context, RichTextControllerPtr controller,
                                content::format::SelectedMathEmbed selected)>;

class MathVisualEditor;

// The tap callback of the formula dialog's level editor: the nested builder
// opens the tapped element, while it lives.
[[nodiscard]] MathEmbedTapCallback openTappedElementCallback(std::weak_ptr<MathVisualEditor> editor);

// A tap on a rendered formula: the formula is found again in the document
// (locateMathEmbedOffset, from the embed's own offset), falling back to that
// offset, and handed to the callback, which is awaited.
[[nodiscard]] QCoro::Task<> tapMathEmbed(QWidget* context, RichTextControllerPtr controller,
                                         content::format::MathEmbedData data, qint64 nodeOffset,
                                         MathEmbedTapCallback onTap);

}  // namespace content::formulas
