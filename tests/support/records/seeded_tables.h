#pragma once

#include "platform/json/json.h"

#include <QString>

#include <vector>

// The table shapes the seeded physics spectrum carries in its first
// problem's stem and first section's body: the regular ones the editor opens,
// the merged one the benchmark measures, and the broken ones every view must
// survive. Tests and the benchmark read the same list.
namespace testing_support {

struct SeededTable {
    QString name;
    platform::json::Json insert;  // the op's insert value
};

// The image run points at the stand-in's "/api/media/seed.png".
[[nodiscard]] std::vector<SeededTable> seededTables();
// One of them by name (empty JSON when there is none).
[[nodiscard]] platform::json::Json seededTableInsert(const QString& name);

// The rows × columns table with merged cells of the benchmark: every fifth
// row starts with a cell spanning two columns and every seventh column of
// the others holds a formula.
[[nodiscard]] platform::json::Json mergedGridTableJson(int size);
// A rows × columns table of text cells without spans.
[[nodiscard]] platform::json::Json plainGridTableJson(int rows, int columns);

}  // namespace testing_support
