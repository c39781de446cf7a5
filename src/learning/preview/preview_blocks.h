#pragma once

#include <QMargins>
#include <QString>

class QWidget;

// The pieces every preview view is laid out from.
namespace learning::preview {

// The small muted label above a block ("标题", "精讲内容", "题目内容", "途衡").
[[nodiscard]] QWidget* previewLabel(const QString& text);
// A full-width outlined box holding `child`, `inset` inside.
[[nodiscard]] QWidget* outlinedBox(QWidget* child, QMargins inset);
// The label, 6 below it the child; the whole block inset by 8.
[[nodiscard]] QWidget* labelledBlock(const QString& label, QWidget* child);
// A text in the muted colour, centred.
[[nodiscard]] QWidget* mutedNotice(const QString& text, const QString& objectName);

// Call before deleting `leaving`: when it holds the key focus (its "重试"
// was just pressed), the focus moves to `heir`. Deleted with it, the focus
// would go nowhere, and Escape would no longer reach the page around.
void passFocusBeforeDeleting(QWidget* leaving, QWidget* heir);

}  // namespace learning::preview
