#pragma once

#include <optional>

namespace mindmap::layout {

// The vertical offset of the solution-flow editor's side pane: it centres the
// pane's content (138 high) on the window. "The screen" is the top-level
// window: a physical screen's height would misplace the pane whenever the
// window is not maximised.
class SidePaneOffset {
public:
    enum class Outcome {
        measureAgainNextFrame,  // the pane has no laid-out box yet
        unchanged,              // within 0.5 of the kept offset: no rebuild
        changed,                // a new offset is kept: rebuild
    };

    // `paneTop` is the pane's top edge in window coordinates, none while the
    // pane is not laid out.
    Outcome measure(double windowHeight, std::optional<double> paneTop);
    [[nodiscard]] std::optional<double> offset() const { return offset_; }

private:
    std::optional<double> offset_;
};

inline constexpr double kSidePaneContentHeight = 138;

}  // namespace mindmap::layout
