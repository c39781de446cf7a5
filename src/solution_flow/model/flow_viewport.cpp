/*
 * Reduces canvas transforms to what a profile allows and remembers them in a small list ordered by
 * last write. Writing goes through the reduction, so what is restored later is a plain vertical
 * shift.
 */
#include "solution_flow/model/flow_viewport.h"

#include <algorithm>

namespace solution_flow::model {

Transform4 constrainViewportTransform(const Transform4& transform, FlowViewportProfile profile) {
    if (profile != FlowViewportProfile::tiled) return transform;
    // Scale 2 with a shift of (30, -120) becomes scale 1 with a shift of (0, -120).
    return Transform4::translation(0, transform.translateY(), 0);
}

QString flowViewportKey(protocol::models::SolutionFlowScopeKind scopeKind, const QString& scopeRefId) {
    return QStringLiteral("edit:") + protocol::enumName(scopeKind) + QLatin1Char(':') + scopeRefId;
}

void FlowViewportMemory::remember(const QString& key, const Transform4& transform) {
    // Removing the old entry first keeps keys unique and moves a rewritten key to the end. The
    // front is thus the oldest write, and a 65th key pushes it out.
    forget(key);
    entries_.emplace_back(key, constrainViewportTransform(transform, FlowViewportProfile::tiled));
    while (entries_.size() > kCapacity) entries_.erase(entries_.begin());
}

void FlowViewportMemory::forget(const QString& key) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; }),
                   entries_.end());
}

std::optional<Transform4> FlowViewportMemory::restore(const QString& key) const {
    // Reading does not move the entry, so a restore does not delay its eviction.
    for (const auto& [stored, transform] : entries_)
        if (stored == key) return transform;
    return std::nullopt;
}

std::vector<QString> FlowViewportMemory::keys() const {
    std::vector<QString> out;
    for (const auto& entry : entries_) out.push_back(entry.first);
    return out;
}

}  // namespace solution_flow::model
