#pragma once

#include "platform/math/math_ast.h"
#include "platform/math/math_font.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::math {

struct ShapedText;

// What a box stands for, so that tests can find the parts of a formula and
// check their geometry against the font's constants.
enum class BoxRole : std::uint8_t {
    none,
    numerator,
    denominator,
    fractionRule,
    radicalSign,
    radicalRule,
    radicand,
    degree,
    superscript,
    subscript,
    upperLimit,
    lowerLimit,
    delimiter,
    accent,
    overbar,
    underbar,
    cell,
    arrayRule,
    frame,
};

// A node of the box tree, in the font's design units with y pointing up.
// Height is above the box's baseline, depth below it. A glyph box's height
// and depth are its ink and may be negative (a mark that floats above the
// baseline); list boxes never are.
struct MathBox {
    enum class Kind : std::uint8_t { list, glyph, rule, text };

    struct Child;

    Kind kind = Kind::list;
    BoxRole role = BoxRole::none;
    double width = 0;
    double height = 0;
    double depth = 0;
    double scale = 1;  // glyph and text size as a fraction of the formula's em
    GlyphId glyph = 0;
    AtomColor color;
    std::shared_ptr<const ShapedText> text;
    std::vector<Child> children;

    // Places `child` with its baseline origin at (x, y) and grows this box to hold it.
    void add(MathBox child, double x, double y);
};

struct MathBox::Child {
    double x = 0;
    double y = 0;
    MathBox box;
};

// Visits every box with the position of its baseline origin in the root's coordinates.
void forEachBox(const MathBox& root, const std::function<void(const MathBox& box, double x, double y)>& visit);

}  // namespace platform::math
