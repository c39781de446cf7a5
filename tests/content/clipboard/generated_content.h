/*
 * Builds test content of a wanted size by adding numbered sections until an estimate of the bytes
 * reaches the target. One function gives a stored document as a Delta, the other an HTML page. The
 * section number is the sole thing that varies, so the same target gives the same content on each
 * run, and a result can pass its target by part of a section.
 */
#pragma once

#include "content/format/math_embed_data.h"
#include "content/format/stored_json.h"
#include "platform/json/json_text.h"
#include "platform/json/json.h"
#include "platform/richtext/delta.h"

#include <QString>

// Deterministic content for the scale guards and the benchmark: stored
// documents with Chinese text, formats, lists, links, formulas with visuals,
// merged tables, images and to-dos, and pages as browsers write them.
namespace testing_clipboard {

// About `targetBytes` of stored JSON (the size a stored field has).
inline platform::richtext::Delta generatedDocument(qint64 targetBytes) {
    using platform::json::Json;
    using platform::richtext::Delta;
    const auto text = [](const char* value) { return Json{{"type", "text"}, {"text", value}}; };
    // The grid is three columns wide. The first row fills it with a cell spanning two columns and
    // a single one; the formula cell in the second row reaches down into the third, which
    // therefore lists just two cells.
    const Json tableRows = Json::array(
        {Json{{"cells", Json::array({Json{{"runs", Json::array({text("物理量")})}, {"colspan", 2}}, Json{{"runs", Json::array({text("单位")})}}})}},
         Json{{"cells", Json::array({Json{{"runs", Json::array({Json{{"type", "latexInline"}, {"latex", "F=ma"}}})}, {"rowspan", 2}},
                                     Json{{"runs", Json::array({text("力")})}}, Json{{"runs", Json::array({text("N")})}}})}},
         Json{{"cells", Json::array({Json{{"runs", Json::array({text("质量")})}}, Json{{"runs", Json::array({text("kg")})}}})}}});
    Delta document;
    qint64 bytes = 0;
    // A target of zero or less gives an empty document, since the size is tested before a section
    // is built.
    for (int i = 0; bytes < targetBytes; ++i) {
        const QString n = QString::number(i);
        Delta section;
        section.insert(QStringLiteral("第") + n + QStringLiteral("节 受力分析")).insert("\n", Json{{"header", 2}});
        section.insert(QStringLiteral("物体的加速度与所受")).insert(QStringLiteral("合外力"), Json{{"bold", true}});
        section.insert(QStringLiteral("成正比，与质量成反比；参见"))
            .insert(QStringLiteral("讲义") + n, Json{{"link", ("https://example.com/notes/" + n).toStdString()}, {"italic", true}});
        section.insert(QStringLiteral("。公式 "));
        const Json visual = Json{{"elements", Json::array({Json{{"type", "template"}, {"id", ("v" + n).toStdString()}, {"name", "fraction"}}})}};
        // The last argument takes i % 10, so the ids repeat after ten sections: sections 3 and 13
        // both get 1700000000000003_1. The id inside the visual uses the full number and stays
        // distinct.
        section.insertEmbed(content::format::buildMathCustomEmbedValue(QStringLiteral("\\frac{F}{m_{%1}}").arg(i), 18.0, visual,
                                                                        QStringLiteral("170000000000000%1_1").arg(i % 10)));
        section.insert(QStringLiteral(" 给出加速度。\n"));
        section.insert(QStringLiteral("重力 G")).insert("\n", Json{{"list", "bullet"}});
        section.insert(QStringLiteral("支持力 N")).insert("\n", Json{{"list", "bullet"}, {"indent", 1}});
        section.insert(QStringLiteral("列方程求解")).insert("\n", Json{{"list", "ordered"}});
        const Json table{{"id", ("t" + n).toStdString()}, {"rows", tableRows}, {"caption", ("表 " + n).toStdString()}};
        // The table is encoded twice: once to text as the value of "table", then again with the
        // object around it as the value of "custom". Readers of the embed have to decode both
        // layers.
        section.insertEmbed(Json{{"custom", content::format::encodeJsonText(Json{{"table", content::format::encodeJsonText(table)}})}});
        section.insert("\n");
        section.insertEmbed(Json{{"image", ("https://cdn.example.com/figure-" + n + ".png").toStdString()}});
        section.insertEmbed(Json{{"custom", content::format::encodeJsonText(Json{{"author_todo",
            content::format::encodeJsonText(Json{{"id", ("todo-" + n).toStdString()}, {"content", "复核单位"}})}})}});
        section.insert("\n");
        // Each section is measured as JSON on its own, brackets included, so the sum is an
        // estimate and the document need not be encoded again on each round.
        bytes += qint64(platform::json::encodeBytes(section.toJson()).size());
        for (const auto& op : section.ops()) document.push(op);
    }
    return document;
}

// Gives a page of roughly `targetBytes` in UTF-8. QString counts UTF-16 units and a Chinese
// character takes three bytes in UTF-8 against one for ASCII, hence the factor of 3/2: for a
// target of 3000 the loop stops once the page has 2000 units.
inline QString generatedBrowserPage(qsizetype targetBytes) {
    QString page = QStringLiteral("<meta charset='utf-8'>");
    for (int i = 0; page.size() * 3 / 2 < targetBytes; ++i) {
        const QString n = QString::number(i);
        // One arg() call replaces all occurrences of %1, so heading, link and image carry the same
        // number.
        page += QStringLiteral(
                    "<h2 style=\"color: rgb(32, 33, 36); font-size: 24px;\">第%1节</h2>"
                    "<p style=\"font-family: Roboto; font-weight: 400;\"><span style=\"color: #333;\">物体的<span "
                    "style=\"font-weight: 700;\">加速度</span>与所受<em>合外力</em>成正比，<a href=\"https://example.com/%1\">"
                    "参考</a>。</span></p><ul><li>重力<ul><li>方向向下</li></ul></li><li>弹力</li></ul>"
                    "<table><tbody><tr><td>量</td><td>单位</td></tr><tr><td>力</td><td>N</td></tr></tbody></table>"
                    "<p><img src=\"https://cdn.example.com/%1.png\" alt=\"图\"></p>\n")
                    .arg(n);
    }
    return page;
}

}  // namespace testing_clipboard
