/*
 * Translates attribute JSON into Qt formats in two separate passes: charFormat for a run of
 * characters, blockFormat for the line that holds them. Both start from an empty format and set
 * only what an attribute asks for. Any attributes are also embedded as text through
 * attributesText, and attributesOf parses them back out. A colour or line height that is rejected
 * leaves the look alone but stays in that text. In charFormat the order of steps matters, because
 * a later step overwrites what an earlier one set.
 */
#include "platform/richtext/delta_text_format.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <algorithm>
#include <array>
#include <optional>

namespace platform::richtext::text_format {

namespace {

// Heading sizes relative to the body text, as the editors have always drawn them.
constexpr std::array<double, 7> kHeadingScale{1.0, 1.6, 1.4, 1.2, 1.1, 1.0, 0.9};
constexpr double kSmallTextScale = 0.8;
// Line heights outside this range are stored values no toolbar writes.
constexpr double kMinLineHeight = 0.5;
constexpr double kMaxLineHeight = 4;

std::optional<QString> textOf(const Json& attributes, const char* name) {
    const auto it = attributes.find(name);
    if (it == attributes.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Absent, null and false count as off; anything else is on, including 0 and an empty string.
bool isSet(const Json& attributes, const char* name) {
    const auto it = attributes.find(name);
    return it != attributes.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

// Text that is no usable size gives nullopt, and the caller then sets no pixel size: "14px" loses
// its unit and yields 14, while "14pt", "0" and "401" are refused.
std::optional<double> pixelSizeOf(const QString& size) {
    // "14px", "14" or the named sizes of the toolbar.
    if (size == QLatin1String("small")) return 12;
    if (size == QLatin1String("large")) return 20;
    if (size == QLatin1String("huge")) return 28;
    QString number = size.trimmed();
    if (number.endsWith(QLatin1String("px"))) number.chop(2);
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || value <= 0 || value > 400) return std::nullopt;
    return value;
}

}  // namespace

// Names match exactly, case included. A new line attribute has to be added here, or it counts as
// inline.
bool isLineAttribute(const QString& name) {
    static const QStringList lineAttributes{QStringLiteral("header"),     QStringLiteral("align"),
                                            QStringLiteral("indent"),     QStringLiteral("list"),
                                            QStringLiteral("blockquote"), QStringLiteral("code-block"),
                                            QStringLiteral("direction"),  QStringLiteral("line-height")};
    return lineAttributes.contains(name);
}

QTextCharFormat charFormat(const Json& attributes, int headingLevel, const StyleHooks& hooks,
                           const QPalette& palette, double basePointSize) {
    QTextCharFormat format;
    if (headingLevel > 0) {
        format.setFontWeight(QFont::Bold);
        // With a base of 10 points, level 2 gives 14. The clamp keeps a level above 6 inside the
        // table, on its last entry.
        format.setFontPointSize(basePointSize * kHeadingScale[std::size_t(std::clamp(headingLevel, 0, 6))]);
    }
    // Text without attributes keeps just the heading look and gets no kAttributes, so attributesOf
    // reports null for it. Bold that comes from the heading is not recorded as an attribute
    // either.
    if (!attributes.is_object() || attributes.empty()) return format;
    format.setProperty(kAttributes, attributesText(attributes));
    if (isSet(attributes, "bold")) format.setFontWeight(QFont::Bold);
    if (isSet(attributes, "italic")) format.setFontItalic(true);
    if (isSet(attributes, "underline")) format.setFontUnderline(true);
    if (isSet(attributes, "strike")) format.setFontStrikeOut(true);
    if (const auto link = textOf(attributes, "link")) {
        // Shown only: the editor opens no link.
        format.setAnchor(true);
        format.setAnchorHref(*link);
        format.setFontUnderline(true);
        format.setForeground(palette.color(QPalette::Link));
    }
    // Comes after the link, so an explicit colour replaces the link colour while the underline
    // stays.
    if (const auto color = textOf(attributes, "color"); color && QColor::isValidColorName(*color))
        format.setForeground(QColor::fromString(*color));
    if (const auto background = textOf(attributes, "background");
        background && QColor::isValidColorName(*background))
        format.setBackground(QColor::fromString(*background));
    // Fractions are cut off: "14.6px" is set as 14.
    if (const auto size = textOf(attributes, "size"))
        if (const auto pixels = pixelSizeOf(*size)) format.setProperty(QTextFormat::FontPixelSize, int(*pixels));
    // Small text: a step below the body, unless a size says otherwise.
    if (isSet(attributes, "small") && !textOf(attributes, "size"))
        format.setFontPointSize(basePointSize * kSmallTextScale);
    if (const auto script = textOf(attributes, "script")) {
        if (*script == QLatin1String("super")) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        if (*script == QLatin1String("sub")) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    }
    // Comes after the background attribute and replaces it: inline code is drawn on the palette's
    // colour.
    if (isSet(attributes, "code")) {
        format.setFontFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
        format.setBackground(palette.color(QPalette::AlternateBase));
    }
    // Hooks run last, so they can override everything above. They go in the map's key order, not
    // the order of the attributes, and an empty hook is passed over.
    for (const auto& [name, hook] : hooks) {
        const auto it = attributes.find(name.toStdString());
        if (it != attributes.end() && hook) hook(*it, format);
    }
    return format;
}

// Only an integer from 1 to 6 is a heading: 7, 2.0 and "2" all give 0.
int headingLevelOf(const Json& lineAttributes) {
    if (!lineAttributes.is_object()) return 0;
    const auto it = lineAttributes.find("header");
    if (it == lineAttributes.end() || !it->is_number_integer()) return 0;
    // Checked at 64 bits before narrowing, so a huge number cannot wrap into a valid level.
    const auto level = it->get<qint64>();
    return level >= 1 && level <= 6 ? int(level) : 0;
}

QString listOf(const Json& lineAttributes) {
    if (!lineAttributes.is_object()) return {};
    return textOf(lineAttributes, "list").value_or(QString());
}

int indentOf(const Json& lineAttributes) {
    if (!lineAttributes.is_object()) return 0;
    const auto it = lineAttributes.find("indent");
    if (it == lineAttributes.end() || !it->is_number_integer()) return 0;
    return std::clamp(int(it->get<qint64>()), 0, 8);
}

QTextBlockFormat blockFormat(const Json& lineAttributes) {
    QTextBlockFormat format;
    if (!lineAttributes.is_object() || lineAttributes.empty()) return format;
    // Keeps the whole object, including attributes not shown below, such as "code-block".
    format.setProperty(kLineAttributes, attributesText(lineAttributes));
    if (const int level = headingLevelOf(lineAttributes)) format.setHeadingLevel(level);
    if (const auto align = textOf(lineAttributes, "align")) {
        // Other values, "left" included, leave the alignment unset.
        if (*align == QLatin1String("center")) format.setAlignment(Qt::AlignHCenter);
        else if (*align == QLatin1String("right")) format.setAlignment(Qt::AlignRight);
        else if (*align == QLatin1String("justify")) format.setAlignment(Qt::AlignJustify);
    }
    // Any non-empty list text suppresses the block indent; the number can still be read through
    // indentOf.
    if (listOf(lineAttributes).isEmpty()) format.setIndent(indentOf(lineAttributes));
    // Proportional heights are percentages: 1.5 becomes 150. Both bounds are accepted.
    if (const auto it = lineAttributes.find("line-height"); it != lineAttributes.end() && it->is_number()) {
        const double height = it->get<double>();
        if (height >= kMinLineHeight && height <= kMaxLineHeight)
            format.setLineHeight(height * 100, QTextBlockFormat::ProportionalHeight);
    }
    return format;
}

// Null covers both a format without the property and text that does not parse, and the functions
// above read null as no attributes. Pass kLineAttributes for a block format, since the default
// property is the inline one.
Json attributesOf(const QTextFormat& format, int property) {
    const QString text = format.stringProperty(property);
    if (text.isEmpty()) return nullptr;
    try {
        return platform::json::parse(text.toUtf8());
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Has to stay the inverse of the parse in attributesOf.
QString attributesText(const Json& attributes) {
    return QString::fromStdString(attributes.dump());
}

}  // namespace platform::richtext::text_format
