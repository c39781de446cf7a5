#pragma once

#include "content/format/table_embed_data.h"

#include <QString>

#include <gtest/gtest.h>

namespace tables_testing {

using content::format::Json;
using content::format::TableEmbedData;

// A table read from its JSON text; the test fails when it does not read.
inline TableEmbedData tableOf(const char* json) {
    const auto table = TableEmbedData::parse(QString::fromUtf8(json));
    EXPECT_TRUE(table.has_value()) << json;
    return table.value_or(TableEmbedData{});
}

// A rows × columns table whose cells hold "r,c".
inline TableEmbedData gridTable(int rows, int columns, bool merged = false) {
    Json rowList = Json::array();
    for (int r = 0; r < rows; ++r) {
        Json cells = Json::array();
        for (int c = 0; c < columns; ++c) {
            if (merged && r == 0 && c == 0) {
                cells.push_back({{"runs", Json::array({{{"type", "text"}, {"text", "merged"}}})}, {"colspan", 2}});
                ++c;
                continue;
            }
            const std::string text = std::to_string(r) + "," + std::to_string(c);
            cells.push_back({{"runs", Json::array({{{"type", "text"}, {"text", text}}})}});
        }
        rowList.push_back({{"cells", cells}});
    }
    const Json table = {{"id", "grid"}, {"version", 1}, {"rows", rowList}};
    return TableEmbedData::fromJson(table).value();
}

}  // namespace tables_testing
