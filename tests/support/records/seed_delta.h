#pragma once

#include "platform/json/json.h"
#include "protocol/uuid.h"

#include <QString>

#include <vector>

// The Delta pieces the seeded spectra write their stems, bodies and flow
// steps with: text runs, stored formulas, data tables and the stored text.
namespace testing_support::records {

[[nodiscard]] platform::json::Json textOp(const QString& run, bool bold = false);
// A formula stored as the editor stores it, under `formulaId`.
[[nodiscard]] platform::json::Json formulaOp(const QString& latex, const protocol::Uuid& formulaId);
// A table of text cells, row by row, with its caption.
[[nodiscard]] platform::json::Json tableOp(const protocol::Uuid& tableId, const std::vector<std::vector<QString>>& cells,
                                           const QString& caption);
// The stored text of a document: {"ops": ops}.
[[nodiscard]] QString deltaText(platform::json::Json ops);

}  // namespace testing_support::records
