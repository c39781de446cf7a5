#pragma once

#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::richtext {
class Delta;
}

// What a node edit page would save, in a form two moments can be compared
// in: texts and lists, never a document diff.
namespace node_editor {

using editor::FlowPtr;
using editor::NodeEditSeed;
using editor::NodePtr;
using editor::ProblemPtr;

struct ProblemEditFingerprint {
    QString key;
    // A renamed problem is a change to save like any edit of its texts.
    std::optional<QString> name;
    QString contentJson;
    QString answerJson;
    std::optional<QString> flowKey;
    friend bool operator==(const ProblemEditFingerprint&, const ProblemEditFingerprint&) = default;
};

struct SeedFingerprint {
    std::vector<QString> childLinkIds;
    std::vector<QString> flowKeys;
    friend bool operator==(const SeedFingerprint&, const SeedFingerprint&) = default;
};

struct NodeEditFingerprint {
    QString titleJson;
    std::vector<QString> tags;
    std::optional<QString> bodyJson;
    std::vector<ProblemEditFingerprint> problems;
    SeedFingerprint seed;
    friend bool operator==(const NodeEditFingerprint&, const NodeEditFingerprint&) = default;
};

// A document as normalised delta JSON text, the form titles are kept in.
[[nodiscard]] QString normalizedDeltaJson(const platform::richtext::Delta& document);

// The flow's scope kind, its scope id and its normalised JSON (not repaired).
[[nodiscard]] QString flowKeyOf(const FlowPtr& flow);
// Content id, else the content's id, else its temporary id, else the name,
// else "problem-" and the record's identity.
[[nodiscard]] QString problemFingerprintKeyOf(const ProblemPtr& problem);
// Both lists sorted.
[[nodiscard]] SeedFingerprint seedFingerprintOf(const NodeEditSeed& seed);

// A problem's fingerprint from its stored content; `flows` are the seed's.
// Live editors (their documents) replace the two texts where given.
struct LiveProblemTexts {
    QString contentJson;
    QString answerJson;
};
[[nodiscard]] ProblemEditFingerprint problemFingerprintOf(const ProblemPtr& problem, const std::vector<FlowPtr>& flows,
                                                          const std::optional<LiveProblemTexts>& live = std::nullopt);

}  // namespace node_editor
