/*
 * Flattens stored rich text to plain text and wraps plain text back into a stored field.
 * deltaJsonToPlainText covers a whole field and marks embeds other than formulas alike, while
 * embedPlainText names a single embed by its type. Both write formulas with the same marker
 * function.
 */
#include "content/format/plain_text.h"

#include "content/format/delta_readers.h"
#include "content/format/math_embed_data.h"
#include "content/format/media_references.h"
#include "content/format/table_embed_data.h"
#include "content/format/table_embeds.h"
#include "platform/json/json_text.h"

namespace content::format {

namespace {

const QChar kObjectReplacement(0xFFFC);

// The key an editor picks a view by: the custom type inside a custom embed,
// else the embed's own type.
std::optional<std::string> embedTypeOf(const Json& embedValue) {
    if (!embedValue.is_object() || embedValue.empty()) return std::nullopt;
    // Once "custom" is present it alone decides: a payload that does not decode or is empty gives
    // no type, and the embed then shows as U+FFFC.
    if (embedValue.contains("custom")) {
        const auto payload = customPayloadOf(embedValue);
        if (!payload || payload->empty()) return std::nullopt;
        return payload->begin().key();
    }
    return embedValue.begin().key();
}

}  // namespace

QString scopeReferenceNotice() { return QStringLiteral("途衡引用已废弃，请打开途衡面板查看"); }

QString deltaJsonToPlainText(const QString& text) {
    const auto ops = storedDeltaOpList(text);
    if (!ops) return text;
    QString out;
    for (const auto& op : *ops) {
        // This lookup on a const op cannot add a missing key, so it relies on storedDeltaOpList
        // returning only ops that have an insert.
        const Json& insert = op["insert"];
        if (const auto piece = textOf(insert)) {
            out += *piece;
        } else if (const auto math = mathEmbedDataOfEmbedValue(insert)) {
            out += mathPlainTextMarker(math->latex);
        } else {
            out += QStringLiteral("[embed]");
        }
    }
    // Only line breaks are cut, not spaces: "a \n\n" gives "a ", and a text of nothing but breaks
    // gives an empty one.
    qsizetype end = out.size();
    while (end > 0 && out.at(end - 1) == QLatin1Char('\n')) --end;
    out.truncate(end);
    return out;
}

QString embedPlainText(const Json& embedValue) {
    const auto type = embedTypeOf(embedValue);
    if (!type) return QString(kObjectReplacement);
    if (*type == "math") {
        const auto math = mathEmbedDataOfEmbedValue(embedValue);
        return math ? mathPlainTextMarker(math->latex) : QString(kObjectReplacement);
    }
    if (*type == "table") {
        const auto json = tableJsonOfEmbedValue(embedValue);
        return tablePlainText(json ? TableEmbedData::parse(*json) : std::nullopt);
    }
    if (*type == "image") return QStringLiteral("[图片]");
    if (*type == "video") return QStringLiteral("[视频]");
    if (*type == "solution_flow" || *type == "problem_path") return scopeReferenceNotice();
    // A UUID as type marks a pending upload, whose kind lies one JSON layer deeper. Any kind but
    // image or video falls through to U+FFFC.
    if (isUuidText(platform::json::toQString(*type))) {
        const auto payload = customPayloadOf(embedValue);
        const Json* value = payload ? member(*payload, *type) : nullptr;
        const auto placeholder = value ? decodeJsonMapLoose(*value) : std::nullopt;
        const auto kind = placeholder ? textMember(*placeholder, "type") : std::nullopt;
        if (kind == QStringLiteral("image") || kind == QStringLiteral("video"))
            return QStringLiteral("[pending_media:") + *kind + QLatin1Char(']');
    }
    return QString(kObjectReplacement);
}

// An empty text still yields one insert, holding just "\n".
QString plainTextToDeltaJson(const QString& text) {
    return encodeJsonText(Json::array({Json{{"insert", text + QLatin1Char('\n')}}}));
}

}  // namespace content::format
