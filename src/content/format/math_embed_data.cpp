/*
 * Converts formulas between their payload text, MathEmbedData and the embed values that hold them.
 * Reading goes from an embed value to its payload text and then through MathEmbedData::parse;
 * building goes the other way, through encode and a second encoding for "custom". The map
 * functions give a payload in a form with fixed keys, and the marker functions carry LaTeX through
 * plain text.
 */
#include "content/format/math_embed_data.h"

#include "content/format/delta_readers.h"
#include "content/format/math_template_id.h"
#include "content/format/uri_component.h"
#include "platform/json/json_text.h"
#include "platform/router/query_component.h"
#include "platform/richtext/json_equivalence.h"

namespace content::format {

namespace {

Json orNull(const std::optional<Json>& value) { return value ? *value : Json(); }

template <class T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json();
}

// All four keys are written even when the value is missing, so maps of two payloads differ only in
// values, not in which keys they have.
Json mathMap(const MathEmbedData& data, bool sortVisual) {
    Json map = Json::object();
    map["fontSize"] = orNull(data.fontSize);
    map["latex"] = data.latex;
    map["templateId"] = orNull(data.templateId);
    map["visual"] = data.visual ? (sortVisual ? sortedJsonValue(*data.visual) : *data.visual) : Json();
    return map;
}

}  // namespace

MathEmbedData MathEmbedData::parse(const QString& payload) {
    MathEmbedData data;
    const auto decoded = tryDecodeStoredJson(payload);
    const auto latex = decoded ? textMember(*decoded, "latex") : std::nullopt;
    // Without a "latex" text the payload is taken literally: \frac{1}{2} does not decode to such
    // an object and becomes the LaTeX unchanged, and so does {"a":1}.
    if (!latex) {
        data.latex = payload;
        return data;
    }
    data.latex = *latex;
    if (const Json* size = member(*decoded, "fontSize")) data.fontSize = numberOf(*size);
    if (const Json* visual = member(*decoded, "visual"); visual && visual->is_object()) data.visual = *visual;
    data.templateId = textMember(*decoded, "templateId");
    return data;
}

QString MathEmbedData::encode() const {
    // A formula with nothing but LaTeX stays bare: x^2 is written as x^2, not as an object. One
    // set field is enough to switch to the JSON form.
    if (!fontSize && !visual && !templateId) return latex;
    Json map = Json::object();
    map["latex"] = latex;
    map["fontSize"] = orNull(fontSize);
    map["visual"] = orNull(visual);
    map["templateId"] = orNull(templateId);
    return encodeJsonText(map);
}

std::optional<QString> mathPayloadOfEmbedValue(const Json& embedValue) {
    if (!embedValue.is_object()) return std::nullopt;
    // A direct "math" text wins; "custom" is looked at only when there is none.
    if (auto direct = textMember(embedValue, "math")) return direct;
    const auto custom = customPayloadOf(embedValue);
    if (!custom) return std::nullopt;
    return textMember(*custom, "math");
}

std::optional<MathEmbedData> mathEmbedDataOfEmbedValue(const Json& embedValue) {
    const auto payload = mathPayloadOfEmbedValue(embedValue);
    if (!payload) return std::nullopt;
    return MathEmbedData::parse(*payload);
}

// Stricter than mathEmbedDataOfEmbedValue: the value has to be a text, so a "custom" payload given
// as an object yields nullopt here.
std::optional<MathEmbedData> mathEmbedDataOfEmbed(const QString& type, const Json& value) {
    const auto text = textOf(value);
    if (!text) return std::nullopt;
    if (type == QLatin1String("math")) return MathEmbedData::parse(*text);
    if (type != QLatin1String("custom")) return std::nullopt;
    const auto payload = tryDecodeStoredJson(*text);
    const auto math = payload ? textMember(*payload, "math") : std::nullopt;
    if (!math) return std::nullopt;
    return MathEmbedData::parse(*math);
}

Json buildMathCustomEmbedValue(const QString& latex, std::optional<double> fontSize,
                               const std::optional<Json>& visual, const std::optional<QString>& templateId) {
    // Filled by position, so the order must follow the field order of MathEmbedData.
    const MathEmbedData data{latex, fontSize, visual, templateId};
    // Three levels of JSON, each made by encoding a value: LaTeX is full of
    // backslashes and quotes.
    Json custom = Json::object();
    // With a font size set, the one backslash of \pi becomes two in the payload text and four in
    // the "custom" text. Readers have to undo the levels one at a time, in reverse.
    custom["math"] = data.encode();
    Json embed = Json::object();
    embed["custom"] = encodeJsonText(custom);
    return embed;
}

Json buildMathBlockEmbed(std::optional<double> fontSize, const QString& latex,
                         const std::optional<QString>& templateId, const std::optional<Json>& visual) {
    // Only a missing id draws a new one; an id that is given, even an empty text, is kept.
    return buildMathCustomEmbedValue(latex, fontSize, visual, templateId ? templateId : newMathTemplateId());
}

Json mathEmbedToMap(const QString& payload) { return mathMap(MathEmbedData::parse(payload), false); }

Json sortedMathPayloadMap(const QString& payload) { return mathMap(MathEmbedData::parse(payload), true); }

Json sortedJsonValue(const Json& value) { return platform::richtext::keySortedCopy(value); }

QString mathPlainTextMarker(const QString& latex) {
    return QStringLiteral("[[math:") + encodeUriComponent(latex) + QStringLiteral("]]");
}

QString decodeMathPlaceholder(const QString& text) {
    // A literal plus has to survive, since a+b is ordinary LaTeX and would lose its operator if
    // the plus were read as a blank.
    return platform::router::percentDecode(text, platform::router::PlusSign::asPlus).value_or(text);
}

}  // namespace content::format
