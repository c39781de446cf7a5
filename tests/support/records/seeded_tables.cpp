/*
 * Builds a fixed set of named sample tables as JSON, each wrapped as an insert value. Small
 * helpers nest runs into cells, cells into rows and rows into a table, while two grid builders
 * generate the larger ones. Wrapping turns the table into a string, so ids, captions and styles
 * have to be set before it. No state is kept: the set is rebuilt on each request, with regular
 * tables beside deliberately uneven or broken ones.
 */
#include "seeded_tables.h"

namespace testing_support {

namespace {

using platform::json::Json;

// A null `attributes` means none, and the key is then left out of the run.
Json textRun(const std::string& text, Json attributes = nullptr) {
    Json run = {{"type", "text"}, {"text", text}};
    if (!attributes.is_null()) run["attributes"] = std::move(attributes);
    return run;
}

Json cell(Json runs) { return Json{{"runs", std::move(runs)}}; }

Json textCell(const std::string& text) { return cell(Json::array({textRun(text)})); }

Json row(Json cells) { return Json{{"cells", std::move(cells)}}; }

Json table(const std::string& id, Json rows) { return Json{{"id", id}, {"version", 1}, {"rows", std::move(rows)}}; }

// The value under "table" is a string holding JSON, not a nested object, so a reader has to parse
// it separately.
Json formOne(const Json& table) { return Json{{"table", table.dump()}}; }
// Here the object made by the first form is itself dumped to a string under "custom", which leaves
// two layers to parse before the table appears.
Json formTwo(const Json& table) { return Json{{"custom", Json{{"table", table.dump()}}.dump()}}; }

}  // namespace

// Labels count from one: a 2 by 3 grid gets the id "plain-2x3" and ends with the cell "R2C3". Zero
// rows give an empty list.
Json plainGridTableJson(int rows, int columns) {
    Json list = Json::array();
    for (int r = 0; r < rows; ++r) {
        Json cells = Json::array();
        for (int c = 0; c < columns; ++c) cells.push_back(textCell("R" + std::to_string(r + 1) + "C" + std::to_string(c + 1)));
        list.push_back(row(cells));
    }
    return table("plain-" + std::to_string(rows) + "x" + std::to_string(columns), list);
}

// Every fifth row, starting with the first, opens with a cell two columns wide. Such a row holds
// one cell fewer but still covers `size` columns: at 30, rows 1, 6, 11, 16, 21 and 26 have 29
// cells. This needs a size of at least 2, since the merged cell alone is already that wide.
Json mergedGridTableJson(int size) {
    Json list = Json::array();
    for (int r = 0; r < size; ++r) {
        Json cells = Json::array();
        int c = 0;
        if (r % 5 == 0) {
            Json merged = textCell("合并 " + std::to_string(r + 1));
            merged["colspan"] = 2;
            cells.push_back(merged);
            // The merged cell has taken columns 0 and 1, so the loop goes on at 2 and `c` stays
            // the true column, not the cell's position in the list.
            c = 2;
        }
        for (; c < size; ++c) {
            // Columns 3, 10, 17 and so on hold formulas. Their subscript is the zero-based column,
            // while text cells show one-based numbers: r = 1, c = 1 gives "2·2".
            if (c % 7 == 3) cells.push_back(cell(Json::array({{{"type", "latexInline"}, {"latex", "x_{" + std::to_string(c) + "}^2"}}})));
            else cells.push_back(textCell(std::to_string(r + 1) + "·" + std::to_string(c + 1)));
        }
        list.push_back(row(cells));
    }
    Json result = table("merged-" + std::to_string(size), list);
    result["caption"] = std::to_string(size) + " × " + std::to_string(size) + " 合并单元格表";
    return result;
}

std::vector<SeededTable> seededTables() {
    std::vector<SeededTable> tables;
    tables.push_back({QStringLiteral("2x2"), formOne(table("seed-2x2", Json::array({row(Json::array({textCell("物理量"), textCell("数值")})),
                                                                                  row(Json::array({textCell("质量"), textCell("2 kg")}))})))});

    Json styledRows = Json::array();
    const char* aligns[] = {"left", "center", "right"};
    for (int r = 0; r < 4; ++r) {
        Json cells = Json::array();
        for (int c = 0; c < 3; ++c) {
            // Below the header row the numbers are a simple product: r = 1, c = 0 gives 4 and r =
            // 3, c = 2 gives 16.
            Json styled = textCell(r == 0 ? std::string("表头 ") + std::to_string(c + 1) : std::to_string((r + 1) * (c + 2)));
            styled["blockAttributes"] = {{"align", aligns[c]}};
            if (r == 0) styled["background"] = "rgba(59, 130, 246, 0.25)";
            // Only the middle cell of the third row gets borders of its own; the others rely on
            // the table's borders set further down.
            if (r == 2 && c == 1) styled["borders"] = {{"top", {{"color", "#DC2626"}, {"widthPt", 2}}},
                                                       {"bottom", {{"color", "#DC2626"}, {"widthPt", 2}}}};
            if (r == 3 && c == 0) styled["background"] = "#FEF3C7";
            cells.push_back(styled);
        }
        styledRows.push_back(row(cells));
    }
    Json styled = table("seed-styled", styledRows);
    // Replaces the "4" in the second row's first cell with three differently styled runs. Only
    // "runs" is assigned, so the cell keeps its left alignment.
    styled["rows"][1]["cells"][0]["runs"] = Json::array({textRun("粗体", {{"bold", true}}), textRun("红", {{"color", "#DC2626"}}),
                                                         textRun("2", {{"script", "super"}})});
    styled["caption"] = "带样式的 4 × 3 表";
    // One entry for each of the three columns; adding a column above means adding a width here.
    styled["colWidths"] = Json::array({2, 1, 1});
    styled["tableBorders"] = {{"top", {{"color", "#1D4ED8"}, {"widthPt", 2}}},
                              {"bottom", {{"color", "#1D4ED8"}, {"widthPt", 2}}},
                              {"insideV", {{"color", "rgb(148, 163, 184)"}, {"widthPt", 1}}}};
    tables.push_back({QStringLiteral("styled"), formOne(styled)});

    Json wide = plainGridTableJson(3, 6);
    // Overwrites the generated id "plain-3x6", which has to happen before formOne freezes the
    // table into text.
    wide["id"] = "seed-wide";
    wide["caption"] = "六列宽表";
    tables.push_back({QStringLiteral("wide"), formOne(wide)});

    tables.push_back({QStringLiteral("merged-30"), formOne(mergedGridTableJson(30))});

    Json custom = plainGridTableJson(2, 3);
    custom["id"] = "seed-custom";
    custom["caption"] = "自定义嵌入形式";
    // The one entry in the second, doubly encoded form, so that both forms occur in the set.
    tables.push_back({QStringLiteral("custom"), formTwo(custom)});

    // Two rows have three cells and the last only two, with no span to make up the difference.
    tables.push_back({QStringLiteral("irregular"),
                      formOne(table("seed-irregular", Json::array({row(Json::array({textCell("a"), textCell("b"), textCell("c")})),
                                                                   row(Json::array({textCell("d"), textCell("e"), textCell("f")})),
                                                                   row(Json::array({textCell("g"), textCell("h")}))})))});

    // The first cell reaches into the second row, which still lists two cells of its own. That row
    // therefore needs three columns while the first fills two.
    Json overlapFirst = textCell("跨两行");
    overlapFirst["rowspan"] = 2;
    tables.push_back({QStringLiteral("overlap"),
                      formOne(table("seed-overlap", Json::array({row(Json::array({overlapFirst, textCell("b")})),
                                                                 row(Json::array({textCell("c"), textCell("d")}))})))});

    // Written by hand because dumping a table gives complete JSON. The outer value is well formed,
    // but the string inside breaks off after "cells".
    tables.push_back({QStringLiteral("unreadable"), Json{{"table", "{\"id\":\"seed-broken\",\"rows\":[{\"cells\":"}}});

    // The first row mixes text with an inline formula and adds a display formula. The second row's
    // formula leaves a brace open on purpose, as the cell beside it says.
    Json formulas = table("seed-formulas",
                          Json::array({row(Json::array({cell(Json::array({textRun("动能 "), {{"type", "latexInline"}, {"latex", "E_k=\\frac{1}{2}mv^2"}}})),
                                                        cell(Json::array({{{"type", "latexDisplay"}, {"latex", "\\int_0^t v\\,dt"}}}))})),
                                       row(Json::array({cell(Json::array({{{"type", "latexInline"}, {"latex", "\\frac{1}{"}}})),
                                                        textCell("上格公式有误")}))}));
    formulas["caption"] = "含公式的表";
    tables.push_back({QStringLiteral("formulas"), formOne(formulas)});

    // The stand-in's path, which the client resolves against the server it
    // talks to: a stored address with the port of the first start would
    // point nowhere once the stand-in restarts on another.
    Json images = table(
        "seed-images",
        Json::array({row(Json::array(
            {cell(Json::array({{{"type", "image"}, {"alt", "示意图"}, {"source", "/api/media/seed.png"}}})),
             cell(Json::array({{{"type", "image"},
                                {"alt", "内嵌图"},
                                {"dataUri", "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="}}}))}))}));
    // The second image carries its data inline, so only the first one needs a request.
    tables.push_back({QStringLiteral("images"), formOne(images)});
    return tables;
}

Json seededTableInsert(const QString& name) {
    // Builds the whole set, the 30 by 30 table included, to find one entry. Names must match
    // exactly, case included.
    for (auto& entry : seededTables())
        if (entry.name == name) return entry.insert;
    // An unknown name yields a default-constructed Json instead of an error, so a mistyped name
    // shows up only at the caller.
    return {};
}

}  // namespace testing_support
