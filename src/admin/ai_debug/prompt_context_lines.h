#pragma once

#include "protocol/models/admin_ai_debug.h"
#include "protocol/models/admin_console.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace admin {

// The Spectrum.id field read as a whole number of at least 1, or none.
[[nodiscard]] std::optional<std::int64_t> readSpectrumId(const QString& text);
// A UUID in its standard text form (8-4-4-4-12 hexadecimal digits, either
// case), given back in lower case; none otherwise.
[[nodiscard]] std::optional<QString> readStandardUuid(const QString& text);
// The parent-node list as shown: at most 12 lines of two spaces per depth,
// the title, " · " and the id, then how many more there are.
[[nodiscard]] QStringList parentNodeLines(
    const std::vector<protocol::models::Ptr<protocol::models::AdminSpectrumNodeSummary>>& nodes);
// The result box's one line of figures.
[[nodiscard]] QString promptContextSummary(const protocol::models::AdminAiPromptContextResponse& context);
// What "复制完整提示词" puts on the clipboard: the edited prompt, and the
// trimmed instruction under its heading when there is one.
[[nodiscard]] QString promptCopyText(const QString& prompt, const QString& instruction);

}  // namespace admin
