#pragma once

#include "protocol/models/admin_demo_credit.h"

#include <QString>

#include <optional>

namespace admin {

// The deploy modes' entries: the named-demo page's and the review page's
// own wording.
[[nodiscard]] QString namedDeployModeLabel(protocol::models::DemoDeployMode mode);
[[nodiscard]] QString reviewDeployModeLabel(protocol::models::DemoDeployMode mode);
[[nodiscard]] QString dedupePolicyLabel(protocol::models::ReviewDemoSeedDedupePolicy policy);
// The action's text; none reads "(未执行 dedupe 动作)".
[[nodiscard]] QString dedupeActionText(const std::optional<protocol::models::ReviewDemoSeedDedupeAction>& action);

// The named seed's panel: the error line, the result's lines and, after a
// successful published seed, the next steps.
[[nodiscard]] QString namedSeedResultText(const protocol::models::AdminNamedDemoSpectrumSeedResult* result,
                                          const std::optional<QString>& error);

// The review page's panels.
[[nodiscard]] QString reviewPreviewText(const protocol::models::AdminReviewDemoSeedPreviewResult& preview);
[[nodiscard]] QString reviewApplyResultText(const protocol::models::AdminReviewDemoSeedApplyResult& result);
[[nodiscard]] QString draftOverwriteResultText(const protocol::models::DemoSeedDraftOverwriteResult& result);
[[nodiscard]] QString publishedOverwriteResultText(const protocol::models::DemoSeedOverwriteResult& result);
// The three lines that say which published demo an overwrite hits.
[[nodiscard]] QString matchSummaryText(const protocol::models::ReviewDemoSeedExistingMatch& match);

// Whether the preview lets "执行写库" go: an account that may be seeded, a
// fixture and mode the server takes, no block; then the ensure box for a
// missing account, else the readiness of the preview's own mode.
// `auditPassed` has no say.
[[nodiscard]] bool reviewApplyGateOpen(const protocol::models::AdminReviewDemoSeedPreviewResult* preview,
                                       bool ensureAccount);

}  // namespace admin
