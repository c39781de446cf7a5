/*
 * Turns the operations of a rich-text document into a flat list of spans for inline display. An
 * embed is tried first as a formula, then as a cited clue, and falls back to a fixed placeholder,
 * so content that cannot be shown still leaves a visible mark. Nothing is kept between calls.
 */
#include "content/formulas/rich_inline_spans.h"

#include "content/format/math_embed_data.h"
#include "content/format/proposition_embeds.h"
#include "platform/math/math_renderer.h"

#include <QFontInfo>

namespace content::formulas {

double pixelSizeOf(const QFont& font) {
    // A QFont sized in points reports -1 here, so the size is then taken from the font Qt resolves
    // for it.
    if (font.pixelSize() > 0) return font.pixelSize();
    return QFontInfo(font).pixelSize();
}

namespace {

// A clue card inside a text (a clue whose content cites another) reads as
// the cited clue's words.
std::optional<QString> clueWordsOf(const platform::json::Json& embed) {
    const auto payload = content::format::propositionPayloadOfEmbed(embed);
    if (!payload) return std::nullopt;
    // The payload may be an object or a string holding JSON. Parsing with exceptions off turns
    // malformed text into a value that is not an object, which the next check rejects.
    const platform::json::Json map = payload->is_string()
                                         ? platform::json::Json::parse(payload->get<std::string>(), nullptr, false)
                                         : *payload;
    if (!map.is_object()) return std::nullopt;
    // The order is the preference, and a blank value falls through: {"plainText": " ", "text":
    // "abc"} gives "abc".
    for (const char* key : {"plainText", "text"}) {
        const auto at = map.find(key);
        if (at == map.end() || !at->is_string()) continue;
        const QString words = QString::fromStdString(at->get<std::string>()).trimmed();
        if (!words.isEmpty()) return words;
    }
    return std::nullopt;
}

}  // namespace

std::vector<RichInlineSpan> richInlineSpansOfDelta(const std::vector<platform::richtext::Op>& ops,
                                                   const QFont& baseStyle) {
    std::vector<RichInlineSpan> spans;
    const auto textSpan = [&](QString text, const QFont& font) {
        RichInlineSpan span;
        span.text = std::move(text);
        span.font = font;
        spans.push_back(std::move(span));
    };
    for (const auto& op : ops) {
        if (op.isText()) {
            textSpan(op.text(), baseStyle);
            continue;
        }
        if (!op.isEmbed()) continue;
        const auto payload = content::format::mathPayloadOfEmbedValue(op.embed());
        if (!payload) {
            textSpan(clueWordsOf(op.embed()).value_or(QStringLiteral("[embed]")), baseStyle);
            continue;
        }
        const auto data = content::format::MathEmbedData::parse(*payload);
        const auto result = platform::math::mathRenderer().layout(data.latex, platform::math::MathStyle::text);
        if (!result.ok()) {
            textSpan(QStringLiteral("公式渲染错误"), baseStyle);
            continue;
        }
        RichInlineSpan span;
        span.kind = RichInlineSpan::Kind::formula;
        span.font = baseStyle;
        span.formulaPixelSize = data.fontSize && *data.fontSize > 0 ? *data.fontSize : pixelSizeOf(baseStyle);
        // QFont takes only whole pixel sizes above zero, so a size of 20.5 gives a font of 21 and
        // one of 0.3 gives 1, while formulaPixelSize keeps the exact value.
        span.font.setPixelSize(std::max(1, int(std::lround(span.formulaPixelSize))));
        span.formula = result.layout();
        spans.push_back(std::move(span));
    }
    // Document text normally closes with a line break, which would add an empty line to the run.
    // "ab\n\n" becomes "ab", and a span of breaks alone is removed, so a formula before it becomes
    // the last span.
    if (!spans.empty() && spans.back().isText() && spans.back().text.endsWith(QLatin1Char('\n'))) {
        QString text = spans.back().text;
        while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        if (text.isEmpty()) {
            spans.pop_back();
        } else {
            spans.back().text = text;
        }
    }
    return spans;
}

}  // namespace content::formulas
