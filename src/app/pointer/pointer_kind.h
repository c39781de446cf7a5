#pragma once

#include <QHash>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QEvent;

namespace app::pointer {

enum class PointerDeviceKind { touch, mouse, stylus, invertedStylus, trackpad, unknown };

enum class PointerChange { cancel, add, remove, hover, down, move, up, panZoomStart, panZoomUpdate, panZoomEnd };

// One record of a batch: what happened to which pointer of which device.
struct PointerRecord {
    PointerChange change = PointerChange::hover;
    PointerDeviceKind kind = PointerDeviceKind::unknown;
    std::int64_t pointerId = 0;

    friend bool operator==(const PointerRecord&, const PointerRecord&) = default;
};

using PointerBatch = std::vector<PointerRecord>;

// Left, top, right, bottom; half-open, so the right and bottom edges lie
// outside.
struct BoardRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    [[nodiscard]] bool isEmpty() const { return left >= right || top >= bottom; }
    [[nodiscard]] bool contains(double x, double y) const { return left <= x && x < right && top <= y && y < bottom; }

    friend bool operator==(const BoardRect&, const BoardRect&) = default;
};

// The process-wide pointer state, UI thread only. The current kind and id
// exist only while one batch is being dispatched.
struct PointerState {
    std::optional<PointerDeviceKind> currentPointerKind;
    std::optional<std::int64_t> currentPointerId;
    QHash<std::int64_t, bool> pointerAdmissions;
    std::optional<BoardRect> innerBoardRegion;
};

namespace detail {
inline PointerState pointerStateInstance;
}  // namespace detail

// Inline, as is the gate below: hit tests ask it for every node they visit.
[[nodiscard]] inline PointerState& pointerState() { return detail::pointerStateInstance; }

// The inner blackboard overlay publishes its board rectangle on every build;
// a missing or empty one is stored as none.
void setInnerBoardRegion(std::optional<BoardRect> region);

// The callback a batch is handed to after the state is set; it runs the hit
// tests the batch causes.
using PointerDataCallback = std::function<void(const PointerBatch&)>;

// Sets the state for one batch, hands the batch on, then forgets the ended
// pointers and the current values, also when `previous` throws (the failure
// is passed on unchanged).
void trackPointerKinds(const PointerBatch& batch, const PointerDataCallback& previous);

// The batch a Qt pointer event stands for; none for any other event.
[[nodiscard]] std::optional<PointerBatch> pointerBatchOf(const QEvent& event);

// Installs the tracking in front of the application's pointer dispatch once
// per run; later calls return at once.
void ensurePointerKindTracking();
[[nodiscard]] bool pointerKindTrackingInstalled();

enum class BlackboardPointerProfile { desktopDrawing, stylusDrawTouchPassthrough, fingerDrawExclusive, disabled };

// Mouse, stylus or inverted stylus: the pointers that draw.
[[nodiscard]] inline bool isDrawingKind(std::optional<PointerDeviceKind> kind) {
    return kind == PointerDeviceKind::mouse || kind == PointerDeviceKind::stylus ||
           kind == PointerDeviceKind::invertedStylus;
}

// The gate: mouse and stylus pass and touch is refused (both remembered per
// pointer); other kinds reuse a remembered verdict, else allowUnlistedKinds.
[[nodiscard]] inline bool admitCurrentPointer(bool gateEnabled, bool allowUnlistedKinds) {
    if (!gateEnabled) {
        return true;
    }
    auto& state = pointerState();
    const auto kind = state.currentPointerKind;
    const auto id = state.currentPointerId;
    if (isDrawingKind(kind)) {
        if (id) {
            state.pointerAdmissions.insert(*id, true);
        }
        return true;
    }
    if (kind == PointerDeviceKind::touch) {
        if (id) {
            state.pointerAdmissions.insert(*id, false);
        }
        return false;
    }
    if (id) {
        const auto stored = state.pointerAdmissions.constFind(*id);
        if (stored != state.pointerAdmissions.cend()) {
            return *stored;
        }
    }
    return allowUnlistedKinds;
}

[[nodiscard]] bool profileAcceptsCurrentPointer(BlackboardPointerProfile profile);

}  // namespace app::pointer
