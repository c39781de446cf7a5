#pragma once

#include "protocol/models/solution_flow.h"

#include <functional>
#include <optional>

// What a read-only segment body shows, decided once per segment: the
// narrative of a narrative segment (or its hint), the derivation and output
// of a logical one, and the match-claim target when there is one to show.
namespace solution_flow::segments {

namespace models = protocol::models;

inline const QString kEmptyNarrativeHint = QStringLiteral("暂无叙述内容");

struct ReadonlyBodyParts {
    bool narrative = false;      // the narrative field
    bool narrativeHint = false;  // "暂无叙述内容" in its place
    bool derivation = false;
    bool output = false;
    bool claim = false;
};

// `fieldEmpty` tells whether a stored text reads as nothing but one line
// break; `claimHasTarget` whether the first claim's preview has a token or a
// resolved node.
[[nodiscard]] ReadonlyBodyParts readonlyBodyParts(const models::SolutionSegment& segment, bool showClaims,
                                                  bool claimHasTarget,
                                                  const std::function<bool(const std::optional<QString>&)>& fieldEmpty);

// A stored text holds visible content: a text insert non-empty after
// trimming, or any other insert.
[[nodiscard]] bool storedTextHasVisibleContent(const std::optional<QString>& stored);

}  // namespace solution_flow::segments
