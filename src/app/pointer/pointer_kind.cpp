/*
 * Keeps track of which pointer is being dispatched so that hit tests can ask for its kind. A hook
 * around the application's dispatch turns a pointer event into a batch, sets the shared state,
 * runs the dispatch and clears the state again. Admission verdicts outlive a batch and are dropped
 * when their pointer ends. The hook has to be installed first, or the current kind stays empty.
 */
#include "app/pointer/pointer_kind.h"

#include "app/pointer/pointer_dispatch_hook.h"

namespace app::pointer {


void setInnerBoardRegion(std::optional<BoardRect> region) {
    if (region && region->isEmpty()) {
        region.reset();
    }
    pointerState().innerBoardRegion = region;
}

namespace {

bool endsPointer(PointerChange change) {
    return change == PointerChange::up || change == PointerChange::cancel || change == PointerChange::panZoomEnd;
}

// Hover, add and remove are left out, so a batch of these alone sets neither kind nor id.
bool namesCurrentPointer(PointerChange change) {
    return change == PointerChange::down || change == PointerChange::move || change == PointerChange::panZoomStart ||
           change == PointerChange::panZoomUpdate;
}

// Clears what one batch set, on every way out of its dispatch.
class BatchScope {
public:
    explicit BatchScope(std::vector<std::int64_t> ended) : ended_(std::move(ended)) {}
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
    ~BatchScope() {
        auto& state = pointerState();
        // Verdicts go only after the dispatch, because hit tests for the up event still read them.
        for (const auto id : ended_) {
            state.pointerAdmissions.remove(id);
        }
        state.currentPointerKind.reset();
        state.currentPointerId.reset();
    }

private:
    std::vector<std::int64_t> ended_;
};

}  // namespace

void trackPointerKinds(const PointerBatch& batch, const PointerDataCallback& previous) {
    std::optional<PointerDeviceKind> kind;
    std::optional<std::int64_t> id;
    std::vector<std::int64_t> ended;
    for (const auto& record : batch) {
        if (endsPointer(record.change)) {
            ended.push_back(record.pointerId);
            // An ending pointer gives only its id, and only if none is set; the last down, move or
            // pan-zoom record wins. Up 1 then move 2 gives id 2, while up 1 alone gives id 1 with
            // no kind, so the gate falls back on the verdict remembered for 1.
            if (!id) {
                id = record.pointerId;
            }
        } else if (namesCurrentPointer(record.change)) {
            kind = record.kind;
            id = record.pointerId;
        }
    }
    auto& state = pointerState();
    state.currentPointerKind = kind;
    state.currentPointerId = id;
    const BatchScope scope(std::move(ended));
    if (previous) {
        previous(batch);
    }
}

bool profileAcceptsCurrentPointer(BlackboardPointerProfile profile) {
    const auto kind = pointerState().currentPointerKind;
    // With no kind set, as outside a batch or in one of only up records, even desktopDrawing
    // refuses.
    if (!kind) {
        return false;
    }
    switch (profile) {
    case BlackboardPointerProfile::desktopDrawing:
        return true;
    case BlackboardPointerProfile::stylusDrawTouchPassthrough:
        return kind == PointerDeviceKind::stylus || kind == PointerDeviceKind::invertedStylus;
    case BlackboardPointerProfile::fingerDrawExclusive:
        return kind == PointerDeviceKind::touch || kind == PointerDeviceKind::stylus ||
               kind == PointerDeviceKind::invertedStylus;
    case BlackboardPointerProfile::disabled:
        return false;
    }
    return false;
}

namespace {

bool trackingInstalled = false;
// Qt hands one platform event on to the widgets as nested sends of copies;
// the outermost send is the batch, the nested ones run inside it.
int batchDepth = 0;

}  // namespace

bool pointerKindTrackingInstalled() { return trackingInstalled; }

void ensurePointerKindTracking() {
    if (trackingInstalled) {
        return;
    }
    trackingInstalled = true;
    auto& hook = pointerDispatchHook();
    // The earlier hook is copied into the lambda before the slot is overwritten; reading the slot
    // at call time would make the hook call itself.
    hook = [before = hook](QEvent* event, const std::function<bool()>& dispatch) -> bool {
        const auto handOn = [&]() { return before ? before(event, dispatch) : dispatch(); };
        // A nested send must not open its own batch, since its end would clear the kind and id
        // while the outer dispatch still needs them.
        if (batchDepth > 0) {
            return handOn();
        }
        const auto batch = pointerBatchOf(*event);
        if (!batch) {
            return handOn();
        }
        bool handled = false;
        ++batchDepth;
        // Lowers the depth on an exception too; otherwise every later event would pass for a
        // nested one.
        struct DepthGuard {
            ~DepthGuard() { --batchDepth; }
        } depthGuard;
        // The callback returns nothing, so the dispatch result is carried out through handled.
        trackPointerKinds(*batch, [&](const PointerBatch&) { handled = handOn(); });
        return handled;
    };
}

}  // namespace app::pointer
