/*
 * Builds model values purely from what the caller passes in. Randomness enters only through the
 * generator taken by reference, so the order of calls on it decides which record gets which id.
 */
#include "record_shapes.h"

namespace testing_support::records {

using namespace protocol::models;
using protocol::Uuid;

Uuid seededUuid(std::mt19937& random) {
    Uuid::Bytes bytes;
    // One draw per byte, keeping its low eight bits; an extra call on the same generator shifts
    // the ids drawn after it.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    // Sets the version and variant bits: 0xA7 in byte 6 becomes 0x47, and 0xE5 in byte 8 becomes
    // 0xA5.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

Ptr<SolutionFlow> problemFlow(const Uuid& flowId, const Uuid& contentId, std::vector<Ptr<SolutionSegment>> segments,
                              std::vector<Ptr<SolutionFlowNodeRef>> refs,
                              std::vector<Ptr<SolutionProposition>> ledger) {
    // The edges read the segments' ids, so they must be built before `segments` is moved into the
    // flow.
    std::vector<Ptr<SolutionSegmentEdge>> edges;
    // Starting at 1 gives three segments two edges, and an empty or single-segment list none.
    for (std::size_t i = 1; i < segments.size(); ++i)
        edges.push_back(SolutionSegmentEdge::create({.fromSegmentId = segments[i - 1]->id(),
                                                     .toSegmentId = segments[i]->id(),
                                                     .edgeType = SolutionSegmentEdgeType::next}));
    return SolutionFlow::create({.id = flowId,
                                 .scopeKind = SolutionFlowScopeKind::problem,
                                 .scopeRefId = contentId.toString(),
                                 .segments = std::move(segments),
                                 .edges = std::move(edges),
                                 .refs = std::move(refs),
                                 .propositionLedger = std::move(ledger)});
}

// Both ids are plain 64-bit integers, so the compiler won't notice them swapped.
EditSpectrum::Fields freshDraft(std::int64_t id, std::int64_t spectrumId, Ptr<Spectrum> spectrum,
                                const Uuid& ownerId) {
    return {.id = id,
            .spectrumId = spectrumId,
            .spectrum = std::move(spectrum),
            .displayOrder = 0,
            .pastedNodes = std::vector<Uuid>{},
            .removedNodes = std::vector<Uuid>{},
            .problemContentNodeRef = std::vector<Ptr<ProblemContentNodeRef>>{},
            .removedProblemContentIds = std::vector<Uuid>{},
            .violationMarkers = std::vector<Ptr<ViolationMarker>>{},
            .ownerId = ownerId};
}

}  // namespace testing_support::records
