#pragma once

#include "platform/richtext/embed_view.h"
#include "platform/richtext/rich_text_editor.h"

#include <QPointer>
#include <QTextCursor>
#include <QWidget>

#include <memory>

namespace platform::richtext {

// One embed the editor shows: its stored value and attributes, its view,
// a cursor that follows the object through edits, and the room an inline
// view is offered when the rest of its line is narrower than the line.
struct RichTextEditor::EmbedEntry {
    Json embed;
    Json attributes;
    std::unique_ptr<EmbedView> view;
    QPointer<QWidget> widget;
    QTextCursor anchor;
    double room = 0;      // 0: the whole line
    bool narrows = false;  // whether the view's width follows the width offered
};

// The character of a text U+FFFC, or of a break the document would split a
// block at, kept in its object format.
inline constexpr int kLiteralCharacter = QTextFormat::UserProperty + 4;

[[nodiscard]] inline bool isBlockSplittingCharacter(QChar c) {
    return c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1) || c == QChar(0xFFFC);
}

}  // namespace platform::richtext
