/*
 * Grows a box around its children and walks the finished tree parent first, adding up offsets on
 * the way down.
 */
#include "platform/math/math_box.h"

#include <algorithm>

namespace platform::math {

// A child of height 5 and depth 2 at y = 3 needs height 8 and depth -1, so a depth of 0 stays.
void MathBox::add(MathBox child, double x, double y) {
    width = std::max(width, x + child.width);
    height = std::max(height, y + child.height);
    depth = std::max(depth, child.depth - y);
    children.push_back(Child{x, y, std::move(child)});
}

namespace {

void visitBoxes(const MathBox& box, double x, double y,
                const std::function<void(const MathBox&, double, double)>& visit) {
    visit(box, x, y);
    for (const auto& child : box.children) visitBoxes(child.box, x + child.x, y + child.y, visit);
}

}  // namespace

void forEachBox(const MathBox& root, const std::function<void(const MathBox& box, double x, double y)>& visit) {
    visitBoxes(root, 0, 0, visit);
}

}  // namespace platform::math
