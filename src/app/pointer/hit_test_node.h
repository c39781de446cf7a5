#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace app::pointer {

class HitTestNode;

// A position being tested; `extra` travels unchanged through every
// translation (the canvases attach what their own hit tests need).
struct HitPosition {
    QPointF point;
    QVariant extra;

    [[nodiscard]] HitPosition translated(QPointF delta) const { return {point + delta, extra}; }
};

// The nodes that took a position, the deepest first.
class HitTestResult {
public:
    void add(const HitTestNode* node) { path_.push_back(node); }
    [[nodiscard]] const std::vector<const HitTestNode*>& path() const { return path_; }
    [[nodiscard]] bool contains(const HitTestNode* node) const;

private:
    std::vector<const HitTestNode*> path_;
};

// A box of the canvases' hit testing: the ordinary test takes a position
// inside its own box (0 <= x < w, 0 <= y < h) when a child or the node itself
// takes it, adding the node's entry after the children's.
class HitTestNode {
public:
    virtual ~HitTestNode() = default;

    // None until laid out.
    [[nodiscard]] virtual std::optional<QSizeF> size() const { return size_; }
    void setSize(std::optional<QSizeF> size) { size_ = size; }
    [[nodiscard]] bool boxContains(QPointF point) const;

    virtual bool hitTest(HitTestResult& result, const HitPosition& position) const;
    virtual bool hitTestChildren(HitTestResult& result, const HitPosition& position) const { return false; }
    [[nodiscard]] virtual bool hitTestSelf(const HitPosition& position) const { return false; }

protected:
    bool ordinaryHitTest(HitTestResult& result, const HitPosition& position) const;

private:
    std::optional<QSizeF> size_;
};

// A leaf that counts itself hit anywhere in its box: what the canvases'
// content looks like to these tests.
class HitTestBox : public HitTestNode {
public:
    explicit HitTestBox(QSizeF size) { setSize(size); }
    [[nodiscard]] bool hitTestSelf(const HitPosition&) const override { return true; }
};

// One child at the holder's origin; size follows the child, and the holder
// never counts itself hit.
class SingleChildHitNode : public HitTestNode {
public:
    void setChild(std::unique_ptr<HitTestNode> child) { child_ = std::move(child); }
    [[nodiscard]] HitTestNode* child() const { return child_.get(); }

    [[nodiscard]] std::optional<QSizeF> size() const override;
    bool hitTestChildren(HitTestResult& result, const HitPosition& position) const override;

private:
    std::unique_ptr<HitTestNode> child_;
};

// The pan-and-zoom transform of a canvas: the child is tested at the
// position mapped back through the transform.
class RenderTransformBox : public SingleChildHitNode {
public:
    void setTransform(const QTransform& transform) { transform_ = transform; }
    [[nodiscard]] const QTransform& transform() const { return transform_; }

    // Like the toolkit's transform, it has no box of its own to test: the
    // child decides wherever it was moved to.
    bool hitTest(HitTestResult& result, const HitPosition& position) const override;
    bool hitTestChildren(HitTestResult& result, const HitPosition& position) const override;

private:
    QTransform transform_;
};

}  // namespace app::pointer
