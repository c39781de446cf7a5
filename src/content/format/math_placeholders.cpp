/*
 * Replaces formula markers in text by formula embeds while keeping the text around them.
 * convertMathPlaceholders rebuilds a delta op by op and hands its texts to splitMathPlaceholders,
 * which appends to the delta it is given.
 */
#include "content/format/math_placeholders.h"

#include "content/format/math_embed_data.h"
#include "content/format/math_template_id.h"

#include <QRegularExpression>

namespace content::format {

namespace {

const QRegularExpression& markerPattern() {
    // The content needs at least one character and ends at the first "]", so [[math:]] is not a
    // marker and stays text.
    static const QRegularExpression pattern(QStringLiteral(R"(\[\[math:([^\]]+)\]\])"));
    return pattern;
}

}  // namespace

bool containsMathPlaceholder(const QString& text) { return markerPattern().match(text).hasMatch(); }

void splitMathPlaceholders(platform::richtext::Delta& delta, const QString& text,
                           const platform::json::Json& attributes) {
    qsizetype next = 0;
    auto matches = markerPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // For "a[[math:x]]b" the match spans 1 to 11: "a" is inserted first, then the embed, and
        // the tail from 11 on gives "b". The size checks avoid empty inserts.
        if (match.capturedStart() > next) delta.insert(text.mid(next, match.capturedStart() - next), attributes);
        const QString latex = decodeMathPlaceholder(match.captured(1));
        delta.insertEmbed(buildMathCustomEmbedValue(latex, std::nullopt, std::nullopt, newMathTemplateId()));
        next = match.capturedEnd();
    }
    if (next < text.size()) delta.insert(text.mid(next), attributes);
}

platform::richtext::Delta convertMathPlaceholders(const platform::richtext::Delta& delta) {
    const auto& ops = delta.ops();
    const bool hasMarker = std::any_of(ops.begin(), ops.end(), [](const platform::richtext::Op& op) {
        // Wider than the pattern: an unclosed "[[math:" also starts the rebuild, but its text is
        // then copied as it is.
        return op.isText() && op.text().contains(QLatin1String("[[math:"));
    });
    if (!hasMarker) return delta;
    platform::richtext::Delta converted;
    for (const auto& op : ops) {
        if (op.isText()) splitMathPlaceholders(converted, op.text(), op.attributes());
        else converted.push(op);
    }
    return converted;
}

}  // namespace content::format
