/*
 * Turns the stored attributes of a text run into a font, colours and a script position. Attributes
 * are sanitised first, then read by type, and a value that can't be parsed leaves the base style
 * as it was. The colour and size parsers also work on their own, as does the choice of a readable
 * text colour over a cell fill.
 */
#include "content/tables/table_run_style.h"

#include "content/format/table_run_attributes.h"
#include "platform/ui/color_contrast.h"

#include <QRegularExpression>

#include <cmath>

namespace content::tables {

namespace format = content::format;

QColor textColorOverFill(const QColor& text, const QColor& fill) {
    // The opacity test comes first: a fill with alpha 0.4 keeps the text colour whatever their
    // contrast is.
    if (fill.alphaF() < 0.5 || platform::ui::contrastRatio(text, fill) >= 3) return text;
    return platform::ui::isLightColor(fill) ? QColor(0x1f, 0x29, 0x37) : QColor(0xf9, 0xfa, 0xfb);
}

std::optional<QColor> parseColor(const QString& text) {
    if (text.isEmpty() || !format::isColorValue(text)) return std::nullopt;
    if (text.startsWith(u'#')) return QColor::fromString(text);
    if (const auto rgb = format::parseRgbColor(text)) return QColor(rgb->red, rgb->green, rgb->blue);
    // Alpha 0.5 gives 127.5, which rounds to 128; the clamp keeps the result a valid channel
    // value.
    if (const auto rgba = format::parseRgbaColor(text))
        return QColor(rgba->red, rgba->green, rgba->blue, std::clamp(int(std::lround(rgba->alpha * 255)), 0, 255));
    return std::nullopt;
}

std::optional<double> runFontSize(const QString& size) {
    const QString text = size.trimmed();
    if (text == QLatin1String("small")) return 12;
    if (text == QLatin1String("large")) return 24;
    if (text == QLatin1String("huge")) return 36;
    static const QRegularExpression withUnit(QStringLiteral("^([\\d.]+)\\s*px?$"));
    const auto match = withUnit.match(text);
    bool ok = false;
    const double value = match.hasMatch() ? match.captured(1).toDouble(&ok) : text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

namespace {

std::optional<QString> textAttribute(const format::Json& attributes, const char* key) {
    const auto it = attributes.find(key);
    if (it == attributes.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool flag(const format::Json& attributes, const char* key) {
    const auto it = attributes.find(key);
    // Only a JSON true counts; the string "true" or the number 1 reads as false.
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

RunTextStyle textStyleOfRunAttributes(const std::optional<format::Json>& raw, const RunTextStyle& base,
                                      const QColor& linkColor) {
    const auto attributes = raw ? format::sanitizeRunAttributes(*raw) : std::nullopt;
    if (!attributes) return base;
    RunTextStyle style = base;
    if (flag(*attributes, "bold")) style.font.setWeight(QFont::Bold);
    if (flag(*attributes, "italic")) style.font.setItalic(true);
    if (flag(*attributes, "underline")) style.font.setUnderline(true);
    if (flag(*attributes, "strike")) style.font.setStrikeOut(true);
    // Handled before "color", so a link with its own valid colour keeps that colour and the
    // underline. The link's target plays no part here.
    if (textAttribute(*attributes, "link")) {
        style.font.setUnderline(true);
        style.color = linkColor;
    }
    if (const auto color = textAttribute(*attributes, "color"))
        if (const auto parsed = parseColor(*color)) style.color = *parsed;
    if (const auto background = textAttribute(*attributes, "background"))
        if (const auto parsed = parseColor(*background)) style.background = *parsed;
    if (const auto family = textAttribute(*attributes, "font")) style.font.setFamilies({*family});
    if (const auto size = textAttribute(*attributes, "size"))
        if (const auto pixels = runFontSize(*size)) {
            style.pixelSize = *pixels;
            // For 13.5 the style keeps 13.5 while the font gets 14. The lower bound matters for
            // sizes such as 0.3, which would round to 0, a pixel size QFont does not accept.
            style.font.setPixelSize(std::max(1, int(std::lround(*pixels))));
        }
    if (flag(*attributes, "code")) {
        // Runs after "background" and "font", so code formatting only fills gaps: a background
        // from the run or from the base stays, and so does a family named by the run.
        if (!style.background) style.background = QColor(236, 239, 241);
        if (!textAttribute(*attributes, "font")) style.font.setFamilies({QStringLiteral("monospace")});
    }
    return style;
}

RunScript runScript(const std::optional<format::Json>& raw) {
    const auto attributes = raw ? format::sanitizeRunAttributes(*raw) : std::nullopt;
    if (!attributes) return RunScript::none;
    const auto script = textAttribute(*attributes, "script");
    // A missing script is an empty optional, which equals neither word and so falls through to
    // none.
    if (script == QLatin1String("super")) return RunScript::super;
    if (script == QLatin1String("sub")) return RunScript::sub;
    return RunScript::none;
}

}  // namespace content::tables
