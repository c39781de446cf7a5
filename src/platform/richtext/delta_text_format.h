#pragma once

#include "platform/json/json.h"

#include <QPalette>
#include <QString>
#include <QTextFormat>

#include <functional>
#include <map>

namespace platform::richtext {

using platform::json::Json;

// How Delta attributes are shown as QTextDocument formats. Every format the
// editor writes also keeps the attributes it was made from (as compact JSON
// text), so that a later attribute change composes over them without asking
// the Delta, and attributes the widget cannot show still travel with the
// text they belong to.
namespace text_format {

// Object types of the characters the editor draws itself.
inline constexpr int kEmbedObject = QTextFormat::UserObject + 1;
// A U+FFFC that is text, not an embed: drawn as the character.
inline constexpr int kLiteralObject = QTextFormat::UserObject + 2;

// Format properties.
inline constexpr int kAttributes = QTextFormat::UserProperty + 1;     // inline attributes, JSON text
inline constexpr int kLineAttributes = QTextFormat::UserProperty + 2; // the "\n"'s attributes, JSON text
inline constexpr int kEmbedId = QTextFormat::UserProperty + 3;        // the editor's view of the embed

// Line attributes; every other attribute is inline.
[[nodiscard]] bool isLineAttribute(const QString& name);

// Sets the look of one attribute on a character format (the "font" style
// hook of the program, for instance).
using StyleHook = std::function<void(const Json& value, QTextCharFormat& format)>;
using StyleHooks = std::map<QString, StyleHook>;

// The character format of text with these inline attributes on a line of
// this heading level (0 for none).
[[nodiscard]] QTextCharFormat charFormat(const Json& attributes, int headingLevel, const StyleHooks& hooks,
                                         const QPalette& palette, double basePointSize);
// The block format of a line whose "\n" carries these attributes (lists
// excepted: the editor keeps them as QTextList).
[[nodiscard]] QTextBlockFormat blockFormat(const Json& lineAttributes);
[[nodiscard]] int headingLevelOf(const Json& lineAttributes);
// "bullet", "ordered", "checked" or "unchecked" (empty for none) and the
// line's indent.
[[nodiscard]] QString listOf(const Json& lineAttributes);
[[nodiscard]] int indentOf(const Json& lineAttributes);

// The attributes a format was made from (null when none).
[[nodiscard]] Json attributesOf(const QTextFormat& format, int property = kAttributes);
[[nodiscard]] QString attributesText(const Json& attributes);

}  // namespace text_format
}  // namespace platform::richtext
