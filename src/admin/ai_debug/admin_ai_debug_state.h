#pragma once

#include "protocol/models/admin_ai_debug.h"
#include "protocol/models/admin_console.h"
#include "protocol/models/ai_draft.h"

#include <QString>

#include <optional>
#include <vector>

namespace admin {

// What the AI debugging page holds while it is shown (the text fields'
// contents live in their fields); nothing is kept after it closes.
struct AdminAiDebugPageState {
    protocol::models::Ptr<protocol::models::AdminAiDraftValidationResult> validation;
    protocol::models::Ptr<protocol::models::AdminAiDebugPreviewSession> previewSession;
    protocol::models::Ptr<protocol::models::AdminAiSandboxSyncResult> sandboxResult;
    std::vector<protocol::models::Ptr<protocol::models::AdminSpectrumNodeSummary>> parentNodes;
    protocol::models::Ptr<protocol::models::AdminAiPromptContextResponse> promptContext;
    std::optional<QString> debugMessage;
    std::optional<QString> promptMessage;
    std::optional<QString> copyMessage;
    // Whether the last copy went through (the copy box's title and colour).
    bool copySucceeded = false;
    bool validating = false;
    bool creatingPreview = false;
    bool sandboxing = false;
    bool listingNodes = false;
    bool exportingContext = false;
    bool includeProblemContents = true;

    [[nodiscard]] bool busy() const {
        return validating || creatingPreview || sandboxing || listingNodes || exportingContext;
    }
    [[nodiscard]] bool canSandbox() const {
        return validation && validation->valid() && previewSession && !previewSession->debugPreviewId().isEmpty();
    }
    // The session's payload, else the validation's (which may be absent).
    [[nodiscard]] protocol::models::Ptr<protocol::models::AiGenerationDraftPayload> previewPayload() const {
        if (previewSession) return previewSession->payload();
        return validation ? validation->payload() : nullptr;
    }
};

}  // namespace admin
