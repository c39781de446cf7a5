#pragma once

#include "protocol/uuid.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Where a validation or moderation issue points inside the spectrum in edit,
// and what the node editor receives to open that place.
namespace editor {

// Where the offending text or media lies inside a field.
struct IssueFieldLocator {
    std::optional<QString> fieldPath;
    std::optional<QString> quote;
    QStringList keywords;
    std::optional<QString> snippet;
    std::optional<QString> assetKey;
    std::optional<QString> mediaType;
    std::optional<QString> contentKind;

    friend bool operator==(const IssueFieldLocator&, const IssueFieldLocator&) = default;
};

// Asks a solution-flow view to open a segment and field, or the part of the
// flow that the field path names.
struct SolutionFlowFocusRequest {
    std::optional<protocol::Uuid> segmentId;
    std::optional<QString> field;
    QString fieldPath;

    friend bool operator==(const SolutionFlowFocusRequest&, const SolutionFlowFocusRequest&) = default;
};

// What the node editor receives together with the node to open. requestId
// tells two requests for the same place apart (the caller passes a running
// counter or the current time in microseconds), so each is handled once.
struct IssueNavigationRequest {
    std::int64_t requestId = 0;
    std::optional<int> problemIndex;
    std::optional<QString> fieldPath;
    std::optional<SolutionFlowFocusRequest> flowFocus;
    std::optional<IssueFieldLocator> locator;

    friend bool operator==(const IssueNavigationRequest&, const IssueNavigationRequest&) = default;
};

}  // namespace editor
