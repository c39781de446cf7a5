/*
 * Builds the text lines, line columns and title rows of the media dialogs from the shared UI kit,
 * without keeping any state.
 */
#include "content/media/media_dialog_parts.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_parts.h"

#include <QHBoxLayout>

#include <QVBoxLayout>

namespace content::media {

platform::ui::Label* dialogLine(const QString& text) {
    auto* line = new platform::ui::Label(text, platform::ui::TextRole::bodyMedium);
    // Callers put file names into these lines; plain text keeps characters such as "<" from being
    // read as markup.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    return line;
}

platform::ui::Label* warningLine(const QString& text) {
    auto* line = dialogLine(text);
    line->setColorRole(platform::ui::ColorRole::destructive);
    return line;
}

QWidget* linesBody(const QList<QWidget*>& lines) {
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Adding a line to the layout makes the body its parent, so the body then owns and deletes it.
    for (auto* line : lines) column->addWidget(line);
    return body;
}

QWidget* scrollingLinesBody(const QList<QWidget*>& lines, int maxHeight) {
    // The column is built with zero margins, so the right margin has to be set afterwards.
    auto* content = linesBody(lines);
    // Room for the scroll bar beside the text.
    content->layout()->setContentsMargins(0, 0, 10, 0);
    return platform::ui::boundedScrollBody(content, maxHeight);
}

QWidget* titleWithInfo(const QString& title, platform::ui::Button*& info) {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new platform::ui::Label(title, platform::ui::TextRole::titleMedium));
    // The button is handed back through the reference so that the caller can connect its click;
    // the row owns it.
    info = platform::ui::Button::iconButton(QStringLiteral("info_outline"));
    info->setSize(platform::ui::ButtonSize::small);
    layout->addWidget(info);
    // The stretch takes the spare width and keeps the button next to the title.
    layout->addStretch(1);
    return row;
}

}  // namespace content::media
