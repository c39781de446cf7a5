#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"

#include "ui_test.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

using PageHeaderTest = ui_testing::UiTest;

// The title sits on the back arrow's middle, in the default header and in a
// taller one, where a title stretched to the row would start at its top.
TEST_F(PageHeaderTest, TheTitleIsCentredOnTheBackArrow) {
    for (const int minHeight : {56, 96}) {
        auto* header = new PageHeader(QStringLiteral("重置短信密码"));
        auto style = header->headerStyle();
        style.minHeight = minHeight;
        header->setHeaderStyle(style);
        auto* back = Button::iconButton(icons::arrowBack);
        header->addLeading(back);
        window->setChild(header);
        showWindow();
        const int titleMiddle = header->titleLabel()->geometry().center().y();
        const int arrowMiddle = back->geometry().center().y();
        EXPECT_LE(std::abs(titleMiddle - arrowMiddle), 1) << minHeight;
        // Its text is drawn from its top: the label is only as tall as its text.
        EXPECT_LE(header->titleLabel()->height(), header->titleLabel()->sizeHint().height()) << minHeight;
    }
}

}  // namespace
}  // namespace platform::ui
