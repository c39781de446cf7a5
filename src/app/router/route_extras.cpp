/*
 * Turns the mind-map extra into JSON and supplies the fallback report target. Neither function
 * changes any state.
 */
#include "app/router/route_extras.h"

#include "protocol/models/reports_crashes.h"

namespace app::router {

platform::json::Json MindmapEditRouteExtra::toJson() const {
    using platform::json::Json;
    // Tests whether the optional is filled, not its value, so an id of 0 is written as 0 and not
    // as null.
    const auto orNull = [](const auto& value) { return value ? Json(*value) : Json(); };
    Json json = Json::object();
    // An empty but present session id stays an empty string; only an absent one becomes null.
    json["editorSessionId"] = editorSessionId ? Json(editorSessionId->toStdString()) : Json();
    json["mode"] = protocol::enumWireName(mode);
    json["spectrumProductId"] = orNull(spectrumProductId);
    json["spectrumVersion"] = orNull(spectrumVersion);
    return json;
}

UgcReportTarget UgcReportTarget::general() {
    return UgcReportTarget{.type = protocol::models::UgcReportTargetType::general,
                           .intId = std::nullopt,
                           .nodeId = std::nullopt,
                           .path = std::nullopt,
                           .title = std::nullopt};
}

}  // namespace app::router
