/*
 * Derives the next dialog state from the current one, which stays unchanged.
 */
#include "library/ai/ai_generation_state.h"

namespace library::ai {

AiGenerationState AiGenerationState::copyWith(AiGenerationUiStatus next, const AiGenerationCopy& copy) const {
    AiGenerationState result;
    result.status = next;
    // A clear flag wins over a value passed along with it.
    result.message = copy.clearMessage ? std::nullopt : (copy.message ? copy.message : message);
    result.requiredPoints = copy.clearCost ? std::nullopt : copy.requiredPoints;
    result.currentBalance = copy.clearCost ? std::nullopt : (copy.currentBalance ? copy.currentBalance : currentBalance);
    return result;
}

}  // namespace library::ai
