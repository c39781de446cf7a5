#pragma once

#include <QString>

#include <vector>

namespace content::toolbar {

// One item of the toolbar's font menus: what the menu shows and what the
// "size" or "font" attribute holds.
struct EditorFontOption {
    QString label;
    QString value;
    friend bool operator==(const EditorFontOption&, const EditorFontOption&) = default;
};
using EditorFontOptions = std::vector<EditorFontOption>;

// The font sizes every node editor offers, in menu order. "0" is the body
// size: choosing it removes the attribute.
[[nodiscard]] const EditorFontOptions& editorFontSizeOptions();
// The font families, in menu order. The values are the families the stored
// texts name (readers on other systems need them as written); "Clear"
// removes the attribute.
[[nodiscard]] const EditorFontOptions& editorFontFamilyOptions();

// The attribute value an option writes: none for the body size and the
// default family.
[[nodiscard]] bool isDefaultFontValue(const QString& value);

}  // namespace content::toolbar
