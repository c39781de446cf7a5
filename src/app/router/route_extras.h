#pragma once

#include "app/router/mindmap_editor_mode.h"
#include "platform/json/json.h"
#include "protocol/models/runtime/record_ptr.h"
#include "protocol/uuid.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace protocol::models {
class Contact;
class SpectrumProduct;
enum class UgcReportTargetType : int;
}  // namespace protocol::models

namespace app::router {

using app::MindmapEditorMode;

// Handed over with "/mindmap/:spectrumId" and "/errata/:spectrumProductId"
// by the code that opens a spectrum for editing or errata. The routes read
// only the session id and, for errata, the version; the route itself decides
// the mode. A product id of 0 is a product id, so "none" is its own state.
struct MindmapEditRouteExtra {
    std::optional<QString> editorSessionId;
    MindmapEditorMode mode = MindmapEditorMode::editable;
    std::optional<std::int64_t> spectrumProductId;
    std::optional<std::int64_t> spectrumVersion;

    // Exactly "editorSessionId", "mode", "spectrumProductId",
    // "spectrumVersion", in this order, absent values as null.
    [[nodiscard]] platform::json::Json toJson() const;
};

// Handed over with "/seat-grant-management": the product (from a published
// product's menu) or the contact (from a contact's menu) to start with.
struct SeatGrantRouteExtra {
    protocol::models::Ptr<protocol::models::SpectrumProduct> spectrumProduct;  // may be null
    protocol::models::Ptr<protocol::models::Contact> contact;                  // may be null
};

// What a content report is about; the router builds it from the query of
// "/report/submit" (parseReportTarget).
struct UgcReportTarget {
    protocol::models::UgcReportTargetType type;
    std::optional<std::int64_t> intId;
    std::optional<protocol::Uuid> nodeId;
    std::optional<QString> path;
    std::optional<QString> title;

    // The type general with every other field none.
    [[nodiscard]] static UgcReportTarget general();

    friend bool operator==(const UgcReportTarget&, const UgcReportTarget&) = default;
};

}  // namespace app::router
