#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace library::ai {

enum class AiGenerationUiStatus { idle, loading, retrying, success, failure };

// The arguments of AiGenerationState::copyWith besides the status.
struct AiGenerationCopy {
    std::optional<QString> message;
    std::optional<std::int64_t> requiredPoints;
    std::optional<std::int64_t> currentBalance;
    bool clearMessage = false;
    bool clearCost = false;
};

// What the AI draft dialog shows: where the run stands, its result text, and
// the cost the server named when the balance fell short.
struct AiGenerationState {
    AiGenerationUiStatus status = AiGenerationUiStatus::idle;
    std::optional<QString> message;
    std::optional<std::int64_t> requiredPoints;
    std::optional<std::int64_t> currentBalance;

    // An absent message keeps the old one unless cleared; requiredPoints is
    // always replaced by the given value (absent when not given), while an
    // absent currentBalance keeps the old one unless the cost is cleared.
    [[nodiscard]] AiGenerationState copyWith(AiGenerationUiStatus next, const AiGenerationCopy& copy = {}) const;

    [[nodiscard]] bool isBusy() const {
        return status == AiGenerationUiStatus::loading || status == AiGenerationUiStatus::retrying;
    }
    friend bool operator==(const AiGenerationState&, const AiGenerationState&) = default;
};

}  // namespace library::ai
