#pragma once

#include "platform/geometry/transform4.h"
#include "protocol/models/solution_flow.h"
#include "protocol/wire_enum.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// What a flow canvas may show of its transform, and the last transform of
// each flow for the rest of the run, so that reopening the editor puts the
// canvas where the author left it. Nothing is written to disk.
namespace solution_flow::model {

using platform::geometry::Transform4;

// tiled: vertical scrolling only at scale 1 (the editor); presentationFree:
// free pan and zoom.
LORVAN_ENUM(FlowViewportProfile, tiled, presentationFree)

// tiled keeps only the vertical translation (the identity moved by it);
// presentationFree keeps everything.
[[nodiscard]] Transform4 constrainViewportTransform(const Transform4& transform,
                                                    FlowViewportProfile profile = FlowViewportProfile::tiled);

// "edit:" + scope kind name + ":" + scope reference id.
[[nodiscard]] QString flowViewportKey(protocol::models::SolutionFlowScopeKind scopeKind, const QString& scopeRefId);

// Up to 64 transforms by key, in the order of their last write. The program
// keeps one for the run; tests make their own.
class FlowViewportMemory {
public:
    static constexpr std::size_t kCapacity = 64;

    // Stores the transform cut down to tiled (whatever profile the canvas
    // uses); a rewrite moves its key to the end, and the key written longest
    // ago goes past the capacity.
    void remember(const QString& key, const Transform4& transform);
    void forget(const QString& key);
    // A copy of what is stored.
    [[nodiscard]] std::optional<Transform4> restore(const QString& key) const;

    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] std::vector<QString> keys() const;

private:
    std::vector<std::pair<QString, Transform4>> entries_;
};

}  // namespace solution_flow::model
