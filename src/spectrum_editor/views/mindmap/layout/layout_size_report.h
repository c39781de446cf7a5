#pragma once

#include <QSizeF>

#include <optional>

namespace mindmap::layout {

// The rule of a box that reports its own size: after a layout whose size
// differs from the size it reported last (or when it reported none yet), it
// reports the new size once, after the frame. The view that owns the box keeps
// one of these, asks it after every layout, and posts the call it answers; a
// new callback on rebuild changes nothing here.
class LayoutSizeReport {
public:
    // The size to report after this frame, or none when it was reported already.
    [[nodiscard]] std::optional<QSizeF> laidOut(QSizeF size);
    [[nodiscard]] std::optional<QSizeF> lastReported() const { return last_; }

private:
    std::optional<QSizeF> last_;
};

}  // namespace mindmap::layout
