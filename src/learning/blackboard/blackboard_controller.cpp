/*
 * Holds the ink of three layers and changes it for pen input, erasing and board switches, telling
 * the listeners afterwards. A stroke goes through beginStroke, addPoint and endStroke on one
 * layer; activeStrokeLayer_ marks it as open, and addPoint extends the last stroke in that layer's
 * list. With the eraser, the begin and move calls go to eraseAt instead. A finished laser stroke
 * gets a timer in pendingFades_ that removes it by id, and clearing or restoring layers cancels
 * their timers first.
 */
#include "learning/blackboard/blackboard_controller.h"

#include "platform/async/timer.h"

#include <algorithm>

namespace learning {

namespace {

// The layer's enum value is the index into layers_, so the values have to stay within 0 to 2.
std::size_t slotOf(BlackboardLayerKind layer) { return static_cast<std::size_t>(layer); }

// One clamp for every bound: never a lower bound above the upper one.
double clampTo(double value, double low, double high) { return std::clamp(value, low, std::max(low, high)); }

}  // namespace

BlackboardController::BlackboardController(platform::async::Clock* clock) : clock_(clock) {}

// The fade callbacks capture this, so none may stay pending once the controller is gone.
BlackboardController::~BlackboardController() { clearLayers({BlackboardLayerKind::outer, BlackboardLayerKind::inner, BlackboardLayerKind::mindmap}); }

platform::state::Subscription BlackboardController::addListener(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

const BlackboardStrokes& BlackboardController::strokesOf(BlackboardLayerKind layer) const { return layers_[slotOf(layer)]; }

BlackboardStrokes& BlackboardController::mutableStrokesOf(BlackboardLayerKind layer) { return layers_[slotOf(layer)]; }

void BlackboardController::setTool(BlackboardTool tool) {
    if (savedTool_) {
        // The stylus's eraser end is down: the choice waits for it to lift.
        if (tool == *savedTool_) return;
        // Only the tool to return to is replaced; tool_ stays the eraser until
        // restoreTemporaryTool() runs.
        savedTool_ = tool;
        notifyListeners();
        return;
    }
    if (tool == tool_) return;
    tool_ = tool;
    notifyListeners();
}

void BlackboardController::beginTemporaryEraser() {
    // A second call must not save again, or the eraser itself would become the tool to return to.
    if (savedTool_) return;
    savedTool_ = tool_;
    tool_ = BlackboardTool::eraser;
}

void BlackboardController::restoreTemporaryTool() {
    if (!savedTool_) return;
    tool_ = *savedTool_;
    savedTool_.reset();
}

void BlackboardController::markDrawingLayer(bool active, BlackboardLayerKind layer) {
    // When active is false the mark is removed whichever layer is passed.
    const std::optional<BlackboardLayerKind> next = active ? std::optional(layer) : std::nullopt;
    if (next == drawingLayer_) return;
    drawingLayer_ = next;
    notifyListeners();
}

void BlackboardController::beginStroke(BlackboardLayerKind layer, BlackboardPoint point) {
    if (tool_ == BlackboardTool::eraser) {
        eraseAt(layer, point.position);
        return;
    }
    activeStrokeLayer_ = layer;
    // The id identifies the stroke after its position in the list has changed, which the laser
    // fade depends on.
    const auto id = nextStrokeId_++;
    const bool laser = tool_ == BlackboardTool::laser;
    layers_[slotOf(layer)].emplace_back(id, point, laser ? blackboardLaserColor : penColor_, penWidth_, laser);
    notifyListeners();
}

void BlackboardController::addPoint(BlackboardLayerKind layer, BlackboardPoint point) {
    if (tool_ == BlackboardTool::eraser) {
        eraseAt(layer, point.position);
        return;
    }
    auto& strokes = layers_[slotOf(layer)];
    // Points are ignored unless a stroke is open on this very layer. The list can be empty even
    // then, for example after removeLastStroke(), and back() needs an element.
    if (activeStrokeLayer_ != layer || strokes.empty()) return;
    strokes.back() = strokes.back().withPoint(point);
    notifyListeners();
}

void BlackboardController::endStroke(BlackboardLayerKind layer) {
    if (tool_ == BlackboardTool::eraser || activeStrokeLayer_ != layer) return;
    activeStrokeLayer_.reset();
    notifyListeners();
    const auto& strokes = layers_[slotOf(layer)];
    if (tool_ == BlackboardTool::laser && !strokes.empty()) {
        scheduleFade(layer, strokes.back().id());
    }
}

void BlackboardController::scheduleFade(BlackboardLayerKind layer, int strokeId) {
    // Each fade has its own key, so several laser strokes can fade independently, and the stored
    // layer lets clearLayers() find them.
    const auto key = nextFadeKey_++;
    auto& fade = pendingFades_[key];
    fade.layer = layer;
    fade.timer = std::make_unique<platform::async::OneShotTimer>(clock_);
    fade.timer->start(laserFadeDelay, [this, key, layer, strokeId] {
        // The clock moved this action out before running it, so dropping the
        // timer here is safe.
        pendingFades_.erase(key);
        auto& strokes = layers_[slotOf(layer)];
        const auto before = strokes.size();
        // The stroke is looked up by id because others may have been added or removed during the
        // delay. If it is already gone, the listeners are not told.
        std::erase_if(strokes, [strokeId](const BlackboardStroke& stroke) { return stroke.id() == strokeId; });
        if (strokes.size() < before) notifyListeners();
    });
}

// Removes the points within the eraser's radius and splits strokes at the gaps: if the third of
// five points is rubbed, the first two and the last two become separate strokes. A stroke with all
// its points rubbed disappears. The pieces take the place of their stroke, so the drawing order is
// kept.
void BlackboardController::eraseAt(BlackboardLayerKind layer, QPointF centre) {
    auto& strokes = layers_[slotOf(layer)];
    if (strokes.empty()) return;
    const auto r2 = eraserRadius_ * eraserRadius_;
    const auto rubbed = [&](const BlackboardPoint& p) {
        const auto dx = p.position.x() - centre.x();
        const auto dy = p.position.y() - centre.y();
        // Comparing squares avoids a square root. A point exactly on the edge counts as rubbed:
        // with a radius of 14 the limit is 196.
        return dx * dx + dy * dy <= r2;
    };
    bool touched = false;
    BlackboardStrokes result;
    result.reserve(strokes.size());
    for (const auto& stroke : strokes) {
        const auto points = stroke.points();
        if (std::none_of(points.begin(), points.end(), rubbed)) {
            result.push_back(stroke);
            continue;
        }
        touched = true;
        std::vector<BlackboardPoint> run;
        for (const auto& point : points) {
            if (!rubbed(point)) {
                run.push_back(point);
                continue;
            }
            // The exchange hands over the finished piece and leaves run empty for the next one.
            // Neighbouring rubbed points find it empty and add nothing.
            if (!run.empty()) result.emplace_back(stroke, std::exchange(run, {}));
        }
        if (!run.empty()) result.emplace_back(stroke, std::move(run));
    }
    // With no point rubbed the list stays as it was and the listeners are not told, which matters
    // as this runs for each eraser move.
    if (!touched) return;
    strokes = std::move(result);
    notifyListeners();
}

void BlackboardController::removeLastStroke(BlackboardLayerKind layer) {
    auto& strokes = layers_[slotOf(layer)];
    if (strokes.empty()) return;
    strokes.pop_back();
    notifyListeners();
}

void BlackboardController::clearLayers(const std::set<BlackboardLayerKind>& layers) {
    // Erasing the entry destroys the timer it owns.
    std::erase_if(pendingFades_, [&](const auto& entry) { return layers.contains(entry.second.layer); });
}

// The mind-map layer keeps its strokes and its pending fades.
void BlackboardController::clearBoard() {
    clearLayers({BlackboardLayerKind::outer, BlackboardLayerKind::inner});
    layers_[slotOf(BlackboardLayerKind::outer)].clear();
    layers_[slotOf(BlackboardLayerKind::inner)].clear();
    resetInteraction();
    notifyListeners();
}

void BlackboardController::clearMindmap() {
    clearLayers({BlackboardLayerKind::mindmap});
    layers_[slotOf(BlackboardLayerKind::mindmap)].clear();
    // A stroke open on another layer goes on undisturbed.
    if (activeStrokeLayer_ == BlackboardLayerKind::mindmap) resetInteraction();
    notifyListeners();
}

void BlackboardController::clearAll() {
    clearLayers({BlackboardLayerKind::outer, BlackboardLayerKind::inner, BlackboardLayerKind::mindmap});
    for (auto& strokes : layers_) strokes.clear();
    resetInteraction();
    notifyListeners();
}

// Sends no notice itself; the methods here that call it notify once their whole change is done.
void BlackboardController::resetInteraction() {
    restoreTemporaryTool();
    activeStrokeLayer_.reset();
    drawingLayer_.reset();
}

BlackboardSnapshot BlackboardController::snapshot() const {
    const auto copyWithoutLaser = [](const BlackboardStrokes& strokes) {
        BlackboardStrokes copy;
        // Laser strokes are left out because their fades are cancelled when the board is cleared
        // or replaced, so a restored one would stay for good.
        for (const auto& stroke : strokes)
            if (!stroke.isLaser()) copy.push_back(stroke.detached());
        return copy;
    };
    return {copyWithoutLaser(strokesOf(BlackboardLayerKind::outer)), copyWithoutLaser(strokesOf(BlackboardLayerKind::inner))};
}

// Replaces the outer and inner ink only, since a snapshot holds no mind-map strokes. The listeners
// are told once, after both layers are filled, so they don't see a half-restored board.
void BlackboardController::restoreSnapshot(const BlackboardSnapshot& snapshot) {
    clearLayers({BlackboardLayerKind::outer, BlackboardLayerKind::inner});
    const auto fill = [](BlackboardStrokes& target, const BlackboardStrokes& source) {
        target.clear();
        for (const auto& stroke : source) target.push_back(stroke.detached());
    };
    fill(layers_[slotOf(BlackboardLayerKind::outer)], snapshot.outer);
    fill(layers_[slotOf(BlackboardLayerKind::inner)], snapshot.inner);
    resetInteraction();
    notifyListeners();
}

void BlackboardController::setPenColor(QRgb color) {
    penColor_ = color;
    notifyListeners();
}

void BlackboardController::setPenWidth(double width) {
    // Values out of range are moved to the nearest bound: 0.5 becomes 1 and 20 becomes 16.
    penWidth_ = clampTo(width, 1, 16);
    notifyListeners();
}

void BlackboardController::setEraserRadius(double radius) {
    eraserRadius_ = clampTo(radius, 6, 40);
    notifyListeners();
}

// Cancels the fades and drops the listeners without a last notice; the strokes themselves stay.
void BlackboardController::dispose() {
    clearLayers({BlackboardLayerKind::outer, BlackboardLayerKind::inner, BlackboardLayerKind::mindmap});
    listeners_.clear();
}

}  // namespace learning
