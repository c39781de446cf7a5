/*
 * Decides from a segment's type and stored texts which parts a read-only body shows, and tests
 * whether a stored text would show anything.
 */
#include "solution_flow/segments/readonly_segment_body.h"

#include "content/format/stored_documents.h"

namespace solution_flow::segments {

ReadonlyBodyParts readonlyBodyParts(const models::SolutionSegment& segment, bool showClaims, bool claimHasTarget,
                                    const std::function<bool(const std::optional<QString>&)>& fieldEmpty) {
    ReadonlyBodyParts parts;
    // A narrative segment returns early, so its claim stays false even when showClaims and
    // claimHasTarget are both true.
    if (segment.type() == models::SolutionSegmentType::narrative) {
        parts.narrative = !fieldEmpty(segment.narrativeDelta());
        parts.narrativeHint = !parts.narrative;
        return parts;
    }
    parts.derivation = !fieldEmpty(segment.derivationDelta());
    parts.output = !fieldEmpty(segment.outputDelta());
    parts.claim = showClaims && claimHasTarget;
    return parts;
}

bool storedTextHasVisibleContent(const std::optional<QString>& stored) {
    if (!stored || stored->trimmed().isEmpty()) return false;
    const auto document = content::format::documentFromStoredText(*stored);
    for (const auto& op : document.ops()) {
        if (!op.isInsert()) continue;
        if (op.isEmbed()) return true;
        // A line break trims to nothing, so a document holding just breaks and spaces falls
        // through to false.
        if (!op.text().trimmed().isEmpty()) return true;
    }
    return false;
}

}  // namespace solution_flow::segments
