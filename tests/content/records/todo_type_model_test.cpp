#include "content/records/todo_type_model.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::records;
using content::embeds::TodoTypeOption;
namespace models = protocol::models;

models::Ptr<models::UserTodoType> todoType(std::optional<std::int64_t> id, const char* name, const char* icon,
                                           const char* color) {
    return models::UserTodoType::create({.id = id,
                                         .authorId = protocol::Uuid::v4(),
                                         .name = QString::fromUtf8(name),
                                         .icon = QString::fromUtf8(icon),
                                         .color = QString::fromUtf8(color),
                                         .createdAt = protocol::Timestamp::now(),
                                         .updatedAt = protocol::Timestamp::now()});
}

TEST(TodoTypeFromModel, TrimsFieldsAndFillsBlanks) {
    struct Case {
        models::Ptr<models::UserTodoType> type;
        TodoTypeOption expected;
    };
    // A missing id becomes 0. A name, icon or color that is blank once trimmed, such as the lone
    // tab, takes its default.
    const std::vector<Case> cases = {
        {todoType(7, " 复习 ", " bug ", " #2563EB "),
         {7, QStringLiteral("复习"), QStringLiteral("bug"), QStringLiteral("#2563EB"), false}},
        {todoType(std::nullopt, "", " ", "\t"),
         {0, QStringLiteral("自定义类型"), QStringLiteral("checklist"), QStringLiteral("#4F46E5"), false}},
    };
    for (const auto& c : cases) EXPECT_EQ(todoTypeOptionFromModel(*c.type), c.expected) << c.type->toString().toStdString();
}

TEST(TodoTypeFromModel, OptionsPutTheDefaultFirstAndDropIdZero) {
    const auto options = todoTypeOptionsOfModels({todoType(3, "b", "", ""), todoType(0, "zero", "", ""), nullptr,
                                                  todoType(std::nullopt, "none", "", ""), todoType(1, "a", "", "")});
    // Of the five slots only ids 3 and 1 are kept, in the order given; the null, the 0 and the
    // missing id, which would convert to 0, are dropped. The default makes the third option.
    ASSERT_EQ(options.size(), 3U);
    EXPECT_EQ(options[0], content::embeds::defaultTodoType());
    EXPECT_EQ(options[1].id, 3);
    EXPECT_EQ(options[2].name, QStringLiteral("a"));
    EXPECT_EQ(todoTypeOptionsOfModels({}), std::vector<TodoTypeOption>{content::embeds::defaultTodoType()});
}

}  // namespace
