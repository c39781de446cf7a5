#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <optional>

namespace editor {

// How a problem's content is recognised under its several ids. The
// temporary id is the content's `tempId` without surrounding blanks, counted
// only when not empty.
struct ProblemSlotIdentity {
    // `contentId`, else the content's `id`, else the temporary id.
    std::optional<QString> contentIdText;
    // `contentId`, else the content's `id`, else the temporary id when it has
    // the UUID form.
    std::optional<Uuid> contentUuid;
    std::optional<QString> uuidText;
    // "id-" + `contentId` (else the content's `id`), else "temp-" + the
    // temporary id.
    std::optional<QString> key;

    [[nodiscard]] static ProblemSlotIdentity of(const models::Problem& problem);
    // Its `contentUuid`.
    [[nodiscard]] static std::optional<Uuid> contentOf(const models::Problem& problem);
    // Its `contentIdText`.
    [[nodiscard]] static std::optional<QString> contentIdOf(const models::Problem& problem);
};

// The content's temporary id without surrounding blanks, when not empty.
[[nodiscard]] std::optional<QString> trimmedTempIdOf(const models::Problem& problem);

}  // namespace editor
