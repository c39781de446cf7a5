/*
 * Supplies the fixed option lists behind the font size and font family menus, and the test for
 * values that stand for no attribute. Each list is built once, on the first call, and returned by
 * reference.
 */
#include "content/toolbar/editor_font_options.h"

namespace content::toolbar {

const EditorFontOptions& editorFontSizeOptions() {
    // Values mix numbers with names, so they can't all be parsed as numbers; for the named ones
    // the label carries the size, such as 12 for "small" and 36 for "huge".
    static const EditorFontOptions options{
        {QStringLiteral("小五（9）"), QStringLiteral("9")},
        {QStringLiteral("五号（10.5）"), QStringLiteral("10.5")},
        {QStringLiteral("备注（小四 / 12）"), QStringLiteral("small")},
        {QStringLiteral("四号（14）"), QStringLiteral("14")},
        {QStringLiteral("小三（15）"), QStringLiteral("15")},
        {QStringLiteral("正文（默认 / 16）"), QStringLiteral("0")},
        {QStringLiteral("小二（18）"), QStringLiteral("18")},
        {QStringLiteral("副标题（二号 / 22）"), QStringLiteral("22")},
        {QStringLiteral("标题（小一 / 24）"), QStringLiteral("large")},
        {QStringLiteral("一号（26）"), QStringLiteral("26")},
        {QStringLiteral("主标题（小初 / 36）"), QStringLiteral("huge")},
        {QStringLiteral("初号（42）"), QStringLiteral("42")},
        {QStringLiteral("特大（48）"), QStringLiteral("48")},
    };
    return options;
}

const EditorFontOptions& editorFontFamilyOptions() {
    static const EditorFontOptions options{
        {QStringLiteral("默认"), QStringLiteral("Clear")},
        {QStringLiteral("黑体（苹方）"), QStringLiteral("PingFang SC")},
        {QStringLiteral("宋体"), QStringLiteral("Songti SC")},
        {QStringLiteral("楷体"), QStringLiteral("Kaiti SC")},
        {QStringLiteral("仿宋"), QStringLiteral("STFangsong")},
        {QStringLiteral("等宽"), QStringLiteral("Menlo")},
    };
    return options;
}

// One test serves both menus because "0" occurs only among the sizes and "Clear" only among the
// families. The comparison is exact and case-sensitive.
bool isDefaultFontValue(const QString& value) {
    return value == QLatin1String("0") || value == QLatin1String("Clear");
}

}  // namespace content::toolbar
