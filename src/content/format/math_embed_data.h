#pragma once

#include "content/format/stored_json.h"

#include <QString>

#include <optional>

namespace content::format {

// One formula of rich content: its LaTeX and, optionally, a font size, the
// visual editor's element map and the formula's id.
struct MathEmbedData {
    QString latex;
    std::optional<double> fontSize;
    std::optional<Json> visual;  // an object
    std::optional<QString> templateId;

    // A text that decodes to an object whose "latex" is text gives the four
    // fields (fontSize only when a number, visual only when an object,
    // templateId only when a text); any other text is the LaTeX as a whole.
    [[nodiscard]] static MathEmbedData parse(const QString& payload);

    // The bare LaTeX when the other three are null; else the JSON text of
    // {"latex", "fontSize", "visual", "templateId"}, nulls written.
    // Throws platform::ArgumentError when the visual holds a non-finite number.
    [[nodiscard]] QString encode() const;

    friend bool operator==(const MathEmbedData&, const MathEmbedData&) = default;
};

// The formula payload text inside an embed value: {"math": text}, or the
// "custom" payload's "math" text (custom given as JSON text or as object).
[[nodiscard]] std::optional<QString> mathPayloadOfEmbedValue(const Json& embedValue);
[[nodiscard]] std::optional<MathEmbedData> mathEmbedDataOfEmbedValue(const Json& embedValue);
// The formula of an editor embed: type "math" with a text value, or type
// "custom" whose text value decodes to an object with a "math" text.
[[nodiscard]] std::optional<MathEmbedData> mathEmbedDataOfEmbed(const QString& type, const Json& value);

// {"custom": JSON text of {"math": payload}} with exactly the given id.
[[nodiscard]] Json buildMathCustomEmbedValue(const QString& latex, std::optional<double> fontSize,
                                             const std::optional<Json>& visual,
                                             const std::optional<QString>& templateId);
// The same for a new formula: a missing id is a new one (newMathTemplateId).
[[nodiscard]] Json buildMathBlockEmbed(std::optional<double> fontSize, const QString& latex,
                                       const std::optional<QString>& templateId,
                                       const std::optional<Json>& visual);

// {"fontSize", "latex", "templateId", "visual"} of a payload, nulls kept,
// the visual as stored.
[[nodiscard]] Json mathEmbedToMap(const QString& payload);
// The same with the visual key-sorted at every level, so that two snapshots
// with one formula compare equal whatever their key order.
[[nodiscard]] Json sortedMathPayloadMap(const QString& payload);
// Objects with their keys sorted (as texts), at every level; lists keep
// their order.
[[nodiscard]] Json sortedJsonValue(const Json& value);

// "[[math:" + the LaTeX as a URI component + "]]": no "]" is left inside, so
// the marker can be found again in plain text.
[[nodiscard]] QString mathPlainTextMarker(const QString& latex);
// The text inside a marker, decoded; the text itself when it does not decode.
[[nodiscard]] QString decodeMathPlaceholder(const QString& text);

}  // namespace content::format
