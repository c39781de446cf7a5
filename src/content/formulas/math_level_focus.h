#pragma once

namespace content::formulas {

// The keyboard focus of the formula dialog's level editor, as the nested
// builder moves it: the dialog widget implements it over its editor.
class MathLevelFocus {
public:
    virtual ~MathLevelFocus() = default;
    [[nodiscard]] virtual bool hasFocus() const = 0;
    virtual void requestFocus() = 0;
    virtual void releaseFocus() = 0;
};

}  // namespace content::formulas
