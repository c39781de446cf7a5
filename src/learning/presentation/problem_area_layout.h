#pragma once

// The problem area above a problem node's flow: how much height it may
// take, and how its remembered scroll offset is brought back while its
// content is still growing.
namespace learning {

struct LectureHeightSplit {
    double problemMax = 0;  // 0: the problem area is not shown
    double gap = 0;
};

// With `height` available: the flow keeps min(146 (+ 44 with segments),
// height), the 8 of gap only when there is room for it, the problem area
// the rest.
[[nodiscard]] LectureHeightSplit splitLectureHeight(double height, bool hasSegments);

inline constexpr int kScrollRestoreAttempts = 24;

struct ScrollRestoreStep {
    double offset = 0;
    bool reached = false;
    bool retry = false;
    bool keepTarget = false;
    friend bool operator==(const ScrollRestoreStep&, const ScrollRestoreStep&) = default;
};

// One frame of restoring `target` into a scroll that reaches `maxExtent`:
// a target beyond the content is retried for 24 frames, then kept pending;
// one of 0.5 or less is the top, reached at once.
[[nodiscard]] ScrollRestoreStep computeScrollRestoreStep(int attempts, double maxExtent, double target);

}  // namespace learning
