/*
 * Checks the two message builders of the route error page and the page widget itself. The messages
 * are tested on a bare RouteState, with no widget. The page is built once for each look inside a
 * ThemeScope and drawn into an image, and then both the geometry of its children and the drawn
 * pixels are read. Drawing comes first because showing the scope is what lays the children out.
 */
#include "app/router/route_error_page.h"

#include "platform/router/route_state.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/qt_printers.h"
#include "support/render_output.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace app::router;
using platform::ui::AccentPreset;
using platform::ui::Brightness;

class RouteErrorPageTest : public testing_support::TempDirTest {
protected:
    // Renders the page in a theme scope; the picture goes to
    // LORVAN_RENDER_DIR when it is set (to look at).
    QImage render(platform::ui::ThemeScope& scope, const QString& name) {
        // The page test rests on this size: half of 640 is the x of 320 it expects for the
        // centres.
        scope.resize(640, 420);
        scope.show();
        // Runs the events still queued after show(), so that the picture and the geometry read
        // later are settled.
        QCoreApplication::processEvents();
        QImage image(scope.size(), QImage::Format_ARGB32);
        scope.render(&image);
        EXPECT_TRUE(testing_support::saveRender(image, name));
        return image;
    }
};

TEST_F(RouteErrorPageTest, MessagesNameThePathOrTheParameter) {
    platform::router::RouteState state;
    state.uri = platform::router::Location::parse(u"/nope?x=1");
    EXPECT_EQ(routeNotFoundMessage(state), "页面未找到: /nope");
    state.pathParameters = {{QStringLiteral("accessId"), QStringLiteral("abc")}};
    EXPECT_EQ(invalidRouteParameterMessage(state, u"accessId"), "页面参数无效: accessId=abc");
    // A name that pathParameters lacks is written as the word null, not as an empty value.
    EXPECT_EQ(invalidRouteParameterMessage(state, u"caseId"), "页面参数无效: caseId=null");
}

TEST_F(RouteErrorPageTest, PageShowsTheRedIconTheMessageAndTheHomeButton) {
    const struct {
        AccentPreset preset;
        Brightness brightness;
        const char* name;
    } looks[] = {
        {AccentPreset::blue, Brightness::light, "route_error_blue_light"},
        {AccentPreset::blue, Brightness::dark, "route_error_blue_dark"},
        {AccentPreset::rose, Brightness::light, "route_error_rose_light"},
        {AccentPreset::rose, Brightness::dark, "route_error_rose_dark"},
    };
    for (const auto& look : looks) {
        platform::ui::ThemeScope scope(platform::ui::themePreset(look.preset, look.brightness));
        QWidget* page = buildRouteErrorPage(QStringLiteral("页面参数无效: learningSpectrumId=x"));
        scope.setChild(page);
        const QImage image = render(scope, QString::fromLatin1(look.name));
        auto* icon = page->findChild<platform::ui::IconView*>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->name(), platform::ui::icons::errorOutline);
        EXPECT_EQ(icon->sizeHint(), QSize(64, 64));
        auto* message = page->findChild<QLabel*>(QString::fromLatin1(kRouteErrorMessageName));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->font().pixelSize(), 18);
        auto* button = page->findChild<QAbstractButton*>(QString::fromLatin1(kRouteErrorHomeButtonName));
        ASSERT_NE(button, nullptr);
        // Icon, 16, message, 16, button, top to bottom and centred.
        const QRect iconBox = icon->geometry();
        const QRect messageBox = message->geometry();
        const QRect buttonBox = button->geometry();
        // QRect::bottom() is top + height - 1, hence the extra 1: an icon in rows 100 to 163 and a
        // message from row 180 leave 180 - 163 - 1 = 16 free rows.
        EXPECT_EQ(messageBox.top() - iconBox.bottom() - 1, 16);
        EXPECT_EQ(buttonBox.top() - messageBox.bottom() - 1, 16);
        // The tolerance covers integer rounding: a 64 wide icon centred in 640 covers 288 to 351,
        // and center() gives 319.
        EXPECT_NEAR(iconBox.center().x(), 320, 1);
        EXPECT_NEAR(buttonBox.center().x(), 320, 1);
        // The icon is drawn in the error red whatever the theme.
        bool red = false;
        // iconBox is in the parent's coordinates and the picture in the scope's, so each point is
        // made relative to the icon and then mapped to the scope. One clearly red pixel is enough
        // and ends both loops.
        for (int y = iconBox.top(); y <= iconBox.bottom() && !red; ++y) {
            for (int x = iconBox.left(); x <= iconBox.right() && !red; ++x) {
                const QColor pixel = image.pixelColor(icon->mapTo(&scope, QPoint(x - iconBox.left(), y - iconBox.top())));
                red = pixel.red() > 200 && pixel.green() < 100 && pixel.blue() < 100;
            }
        }
        EXPECT_TRUE(red) << look.name;
    }
}

}  // namespace
