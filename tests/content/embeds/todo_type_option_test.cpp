/*
 * Pins how stored text for a to-do type turns into a colour, an icon and a list of options. Text
 * is trimmed first and icon names match in any case; blank or unreadable values give way to fixed
 * defaults. Options built one by one are gathered into a list that starts with the default type,
 * and a lookup by id falls back to that same default.
 */
#include "content/embeds/todo_type_option.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::embeds;

TEST(TodoTypeColor, ParsesHexTextWithItsFallback) {
    struct Case {
        const char* text;
        std::optional<quint32> fallback;
        quint32 expected;
    };
    // Six digits gain alpha FF, so 2563eb becomes 0xFF2563EB, while eight bring their own. Text
    // that is not hex, a second # included, yields the given fallback, or 0xFF4F46E5 when there is
    // none.
    const std::vector<Case> cases = {
        {"  #2563eb ", std::nullopt, 0xFF2563EB},
        {"FF2563EB", std::nullopt, 0xFF2563EB},
        {"80FF0000", std::nullopt, 0x80FF0000},
        {"#abc", std::nullopt, 0x00000ABC},  // three digits read as a number, alpha 0
        {"##123456", std::nullopt, 0xFF4F46E5},
        {"", 0xFF000001, 0xFF000001},
        {"#12345G", std::nullopt, 0xFF4F46E5},
        {"1FF2563EB", std::nullopt, 0xFF2563EB},  // the low 32 bits count
    };
    for (const auto& c : cases) EXPECT_EQ(parseTodoTypeColor(QString::fromUtf8(c.text), c.fallback), c.expected) << c.text;
}

TEST(TodoTypeIcon, LooksNamesUpTrimmedAndInAnyCase) {
    EXPECT_EQ(todoTypeIcon(QStringLiteral("  Bug ")), char32_t(0xEF04));
    EXPECT_EQ(todoTypeIcon(QStringLiteral("warning")), char32_t(0xF02A0));
    EXPECT_EQ(todoTypeIcon(QStringLiteral("unknown")), char32_t(0xEF4B));
    EXPECT_EQ(todoTypeIconNames().front(), QStringLiteral("checklist"));
    EXPECT_EQ(todoTypeIconNames().size(), 6U);
    EXPECT_EQ(todoColorPresets().size(), 12U);
    EXPECT_EQ(todoColorPresets()[9].name, QStringLiteral("紫罗兰"));
}

TEST(TodoTypeOptions, DefaultFirstAndServerTypesWithBlanksFilled) {
    const TodoTypeOption blank = todoTypeOptionOf(std::nullopt, QStringLiteral("  "), QString(), QStringLiteral(" "));
    // A missing id becomes 0, and each blank text takes its own default.
    EXPECT_EQ(blank, (TodoTypeOption{0, QStringLiteral("自定义类型"), QStringLiteral("checklist"),
                                     QStringLiteral("#4F46E5"), false}));
    const TodoTypeOption typo = todoTypeOptionOf(7, QStringLiteral(" 排版 "), QStringLiteral("note"), QStringLiteral("#10B981"));
    // Two options go in and two come out, the default included: the one with id 0 adds no entry
    // beside it.
    const auto options = todoTypeOptionList({blank, typo});
    ASSERT_EQ(options.size(), 2U);
    EXPECT_EQ(options[0], defaultTodoType());
    EXPECT_EQ(options[1].name, QStringLiteral("排版"));
    EXPECT_EQ(todoTypeById(options, 7), typo);
    EXPECT_EQ(todoTypeById(options, 99), defaultTodoType());
}

}  // namespace
