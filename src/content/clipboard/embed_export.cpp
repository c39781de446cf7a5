/*
 * Turns custom embeds into plain text or HTML for the clipboard. embedPlaceholderText and
 * customEmbedHtml run in parallel: each decodes the payload, takes its first entry and chooses by
 * that entry's key, then by the "type" inside its data. They share the small readers of titles,
 * contents and LaTeX, so a new kind of embed needs a branch in both. Tables alone get a fuller
 * HTML form, through tableEmbedHtml and the cell helpers under it.
 */
#include "content/clipboard/embed_export.h"

#include "content/format/delta_readers.h"
#include "content/format/math_embed_data.h"
#include "content/format/stored_json.h"
#include "content/format/table_embed_data.h"
#include "content/format/table_grid.h"
#include "platform/json/json_text.h"
#include "platform/richtext/html_escape.h"

namespace content::clipboard {

namespace {

using content::format::TableCell;
using content::format::TableEmbedData;
using platform::json::Json;
using platform::richtext::escapeHtml;

const QString kEmbedPlaceholderHtml = QStringLiteral("<span>[嵌入]</span>");

// Data that cannot be decoded and a member that gives no text both end as the empty text, so
// callers have one case to test.
QString textMemberOrEmpty(const Json& data, const char* key) {
    const auto map = content::format::decodeJsonMapLoose(data);
    if (!map) return {};
    return content::format::textMember(*map, key).value_or(QString());
}

// Holds copies of the key and the value, since the decoded payload it is taken from is a temporary
// that ends with the calling statement.
struct FirstEntry {
    QString type;
    Json data;
};

// Entries after the first are ignored. The test for an empty object must come before begin() is
// read.
std::optional<FirstEntry> firstEntryOf(const std::optional<Json>& payload) {
    if (!payload || !payload->is_object() || payload->empty()) return std::nullopt;
    return FirstEntry{platform::json::toQString(payload->begin().key()), payload->begin().value()};
}

// Stored text is escaped as it is added. Inline LaTeX runs on within the cell's text, while
// display LaTeX gets a block of its own.
QString cellRunsHtml(const TableCell& cell) {
    // A cell without runs gets a non-breaking space, so that it is not written empty.
    if (cell.runs.empty()) return QStringLiteral("&nbsp;");
    QString html;
    for (const auto& run : cell.runs) {
        if (const auto* text = std::get_if<content::format::TableTextRun>(&run)) html += escapeHtml(text->text);
        else if (const auto* inlineLatex = std::get_if<content::format::TableInlineLatexRun>(&run))
            html += escapeHtml(inlineLatex->latex);
        else if (const auto* display = std::get_if<content::format::TableDisplayLatexRun>(&run))
            html += QStringLiteral("<div>") + escapeHtml(display->latex) + QStringLiteral("</div>");
        else if (const auto* image = std::get_if<content::format::TableImageRun>(&run)) {
            // A missing and an empty alternative text are treated alike: both give "[图片]", while
            // "cat" gives "[cat]".
            const QString alt = image->alt.value_or(QString());
            html += escapeHtml(QLatin1Char('[') + (alt.isEmpty() ? QStringLiteral("图片") : alt) + QLatin1Char(']'));
        }
    }
    return html;
}

QString cellHtml(const TableCell& cell, qint64 colspan, qint64 rowspan) {
    QString html = QStringLiteral("<td");
    // A span of 1 is HTML's default and is left out. The same test keeps a stored 0 or negative
    // span out of the markup.
    if (colspan >= 2) html += QStringLiteral(" colspan=\"%1\"").arg(colspan);
    if (rowspan >= 2) html += QStringLiteral(" rowspan=\"%1\"").arg(rowspan);
    return html + QLatin1Char('>') + cellRunsHtml(cell) + QStringLiteral("</td>");
}

QString tableRowsHtml(const TableEmbedData& table) {
    QString html;
    const auto grid = content::format::validateTableGrid(table);
    if (const auto* valid = std::get_if<content::format::TableGridValid>(&grid)) {
        // The buckets hold pointers into grid, which must therefore stay alive until the rows are
        // written. Within a row the cells keep the order of the placements.
        std::vector<std::vector<const content::format::TableCellPlacement*>> rows(std::size_t(valid->grid.rowCount));
        // The row serves as an index into the buckets, so a placement outside 0 to rowCount - 1 is
        // passed over.
        for (const auto& placement : valid->grid.placements)
            if (placement.row >= 0 && placement.row < valid->grid.rowCount) rows[std::size_t(placement.row)].push_back(&placement);
        for (const auto& row : rows) {
            // A row in which no cell starts, such as one covered by spans from above, gets no row
            // element.
            if (row.empty()) continue;
            html += QStringLiteral("<tr>");
            for (const auto* placement : row) html += cellHtml(placement->cell, placement->colspan, placement->rowspan);
            html += QStringLiteral("</tr>");
        }
        return html;
    }
    // Without a valid grid there are no placements to go by, so each stored row is written with
    // its cells' own spans, even a row without cells.
    for (const auto& row : table.rows) {
        html += QStringLiteral("<tr>");
        for (const auto& cell : row.cells) html += cellHtml(cell, cell.colspan, cell.rowspan);
        html += QStringLiteral("</tr>");
    }
    return html;
}

}  // namespace

std::optional<QString> embedDataType(const Json& data) {
    const auto map = content::format::decodeJsonMapLoose(data);
    if (!map) return std::nullopt;
    return content::format::textMember(*map, "type");
}

QString authorTodoContentOf(const Json& data) { return textMemberOrEmpty(data, "content"); }

QString nodesTitleOf(const Json& data) { return textMemberOrEmpty(data, "title"); }

QString mathLatexOfEmbedData(const Json& data) {
    // Text is read as a formula payload, whereas an object is asked for "latex" directly. The
    // empty text is what embedPlaceholderText and customEmbedHtml take as a formula they cannot
    // show.
    if (const auto text = content::format::textOf(data)) return content::format::MathEmbedData::parse(*text).latex;
    if (data.is_object()) return content::format::textMember(data, "latex").value_or(QString());
    return {};
}

QString embedPlaceholderText(const Json& payload, bool omitAuthorTodos) {
    const auto entry = firstEntryOf(content::format::decodeJsonMapLoose(payload));
    if (!entry) return QStringLiteral("[嵌入]");
    if (entry->type == QLatin1String("math")) {
        const QString latex = mathLatexOfEmbedData(entry->data);
        return latex.isEmpty() ? QStringLiteral("[嵌入]") : content::format::mathPlainTextMarker(latex);
    }
    if (entry->type == QLatin1String("table")) return QStringLiteral("[表格]");
    if (entry->type == QLatin1String("nodes")) {
        const QString title = nodesTitleOf(entry->data);
        return QLatin1Char('[') + (title.isEmpty() ? QStringLiteral("节点") : title) + QLatin1Char(']');
    }
    // The concatenation binds tighter than the conditional, so omitting gives an empty text as a
    // whole, without a stray bracket.
    if (entry->type == QLatin1String("author_todo"))
        return omitAuthorTodos ? QString() : QStringLiteral("[TODO: ") + authorTodoContentOf(entry->data) + QLatin1Char(']');
    // The entry's key no longer matters here: {"upload": {"type": "image"}} gives "[图片]" whatever
    // the key is. A missing type equals neither name and falls to the last line.
    const auto dataType = embedDataType(entry->data);
    if (dataType == QLatin1String("image")) return QStringLiteral("[图片]");
    if (dataType == QLatin1String("video")) return QStringLiteral("[视频]");
    return QStringLiteral("[嵌入]");
}

QString customEmbedHtml(const platform::richtext::Op& op, bool omitAuthorTodos) {
    // The order matters: embed() is asked for once the operation is known to be an embed, and
    // contains once the value is known to be an object.
    if (!op.isEmbed() || !op.embed().is_object() || !op.embed().contains("custom")) return kEmbedPlaceholderHtml;
    const auto entry = firstEntryOf(content::format::customPayloadOf(op.embed()));
    if (!entry) return kEmbedPlaceholderHtml;
    if (entry->type == QLatin1String("math")) {
        const QString latex = mathLatexOfEmbedData(entry->data);
        if (latex.isEmpty()) return kEmbedPlaceholderHtml;
        // The marker's URI encoding leaves nothing HTML would read.
        return QStringLiteral("<span class=\"math-embed\">") + content::format::mathPlainTextMarker(latex) +
               QStringLiteral("</span>");
    }
    if (entry->type == QLatin1String("table")) return tableEmbedHtml(entry->data);
    if (entry->type == QLatin1String("nodes")) {
        const QString title = nodesTitleOf(entry->data);
        return QStringLiteral("<span data-embed=\"nodes\">[") + (title.isEmpty() ? QStringLiteral("节点") : escapeHtml(title)) +
               QStringLiteral("]</span>");
    }
    if (entry->type == QLatin1String("author_todo")) {
        // Empty rather than the placeholder, so that an omitted to-do leaves no trace in the HTML.
        if (omitAuthorTodos) return {};
        return QStringLiteral("<span data-embed=\"author_todo\">[TODO: ") + escapeHtml(authorTodoContentOf(entry->data)) +
               QStringLiteral("]</span>");
    }
    const auto dataType = embedDataType(entry->data);
    if (dataType == QLatin1String("image")) return QStringLiteral("<span>[图片]</span>");
    if (dataType == QLatin1String("video")) return QStringLiteral("<span>[视频]</span>");
    return kEmbedPlaceholderHtml;
}

QString tableEmbedHtml(const Json& data) {
    const QString placeholder = QStringLiteral("<span data-embed=\"table\">[表格]</span>");
    std::optional<QString> text = content::format::textOf(data);
    // The parser takes text, so an object is encoded back to JSON first. Other kinds of value
    // leave text unset and give the placeholder.
    if (!text && data.is_object()) text = content::format::encodeJsonText(data);
    if (!text) return placeholder;
    const auto table = TableEmbedData::parse(*text);
    // A table that parses but has no rows is shown as the placeholder too, and its caption is not
    // written.
    if (!table || table->rows.empty()) return placeholder;
    QString html = QStringLiteral("<table data-embed=\"table\" border=\"1\" cellpadding=\"4\">");
    if (table->caption && !table->caption->isEmpty())
        html += QStringLiteral("<caption>") + escapeHtml(*table->caption) + QStringLiteral("</caption>");
    html += tableRowsHtml(*table);
    return html + QStringLiteral("</table>");
}

}  // namespace content::clipboard
