/*
 * Small building blocks shared by the preview views: labels, boxes and notices in one style, plus
 * a helper that rescues keyboard focus before a view is deleted. The widgets are returned without
 * a parent, and adding them to a layout or container gives them an owner.
 */
#include "learning/preview/preview_blocks.h"

#include "platform/ui/card.h"
#include "platform/ui/label.h"

#include <QApplication>
#include <QVBoxLayout>

namespace learning::preview {

namespace ui = platform::ui;

QWidget* previewLabel(const QString& text) {
    return new ui::Label(text, ui::TextRole::small, ui::ColorRole::mutedForeground);
}

QWidget* outlinedBox(QWidget* child, QMargins inset) {
    auto* card = new ui::Card;
    card->setObjectName(QStringLiteral("preview-outlined-box"));
    card->setPadding(inset);
    card->setShadow(false);
    card->setContent(child);
    return card;
}

// `child` becomes part of the returned block and is deleted with it.
QWidget* labelledBlock(const QString& label, QWidget* child) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(previewLabel(label));
    column->addWidget(child);
    return block;
}

QWidget* mutedNotice(const QString& text, const QString& objectName) {
    auto* label = new ui::Label(text, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// isAncestorOf is false for the widget itself, so `leaving` is compared separately. Focus
// elsewhere is left alone, and a null argument or no focused widget makes this a no-op. It must
// run while `leaving` still exists.
void passFocusBeforeDeleting(QWidget* leaving, QWidget* heir) {
    auto* focus = QApplication::focusWidget();
    if (leaving && heir && focus && (focus == leaving || leaving->isAncestorOf(focus))) heir->setFocus(Qt::OtherFocusReason);
}

}  // namespace learning::preview
