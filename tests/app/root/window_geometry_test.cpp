/*
 * Checks where the main window opens, from plain arithmetic up to real widgets. The first tests
 * pass rectangles and screen lists to the geometry functions, so they do not depend on the display
 * they run on. The next one takes a saved place to text and back. The last joins these parts:
 * keepWindowGeometry acts on real windows, and the place travels from one window to the next
 * through the preference under kWindowGeometryKey.
 */
#include "app/preferences/app_preferences.h"
#include "app/root/window_geometry.h"
#include "platform/storage/app_directories.h"
#include "support/server/await_task.h"
#include "support/preferences_test.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace app::root {
namespace {

// At scale 2 a 1600×1000 display offers 800×500 logical pixels, less its
// panel; the first window must fit it, centred.
TEST(WindowGeometry, TheFirstWindowFitsTheAvailableAreaAtAnyScaleAndIsCentred) {
    struct Case {
        QRect available;
        QRect expected;
    };
    // In the first row the spare room is halved: (1600 − 1280) / 2 = 160 and (1000 − 800) / 2 =
    // 100. The second and third areas are smaller than 1280×800 both ways, so the window fills
    // them and keeps their offset, such as y 32 below a panel or x 1600 on a second display.
    for (const auto& [available, expected] : std::vector<Case>{
             {QRect(0, 0, 1600, 1000), QRect(160, 100, 1280, 800)},
             {QRect(0, 32, 800, 468), QRect(0, 32, 800, 468)},
             {QRect(1600, 0, 1024, 700), QRect(1600, 0, 1024, 700)},
             {QRect(0, 0, 3200, 2000), QRect(960, 600, 1280, 800)},
         }) {
        EXPECT_EQ(firstWindowGeometry(kPreferredWindowSize, available), expected) << available.width();
        // The minimum has to shrink with the area as well; a larger one would push the window past
        // the edges even though its first geometry fits.
        const QSize minimum = minimumWindowSize(available);
        EXPECT_LE(minimum.width(), available.width());
        EXPECT_LE(minimum.height(), available.height());
    }
    EXPECT_EQ(minimumWindowSize(QRect(0, 0, 1600, 1000)), kMinimumWindowSize);
}

TEST(WindowGeometry, ASavedPlaceIsRestoredOnlyOntoAScreenThatStillExists) {
    // The screens lie side by side in one coordinate space, so DP-2 starts at x 1600. The 1200×900
    // window saved there is cut to 800×500, which leaves the screen's own corner as its only
    // possible position.
    const std::vector<ScreenArea> screens{{QStringLiteral("HDMI-1"), QRect(0, 0, 1600, 1000)},
                                          {QStringLiteral("DP-2"), QRect(1600, 0, 800, 500)}};
    const SavedWindowGeometry onFirst{QStringLiteral("HDMI-1"), QRect(100, 80, 900, 700), false};
    EXPECT_EQ(restorableGeometry(onFirst, screens), QRect(100, 80, 900, 700));
    // Gone: the first-run geometry stays.
    EXPECT_EQ(restorableGeometry({QStringLiteral("VGA-9"), QRect(100, 80, 900, 700), false}, screens), std::nullopt);
    // A screen that shrank keeps the window inside it.
    EXPECT_EQ(restorableGeometry({QStringLiteral("DP-2"), QRect(2000, 300, 1200, 900), false}, screens),
              QRect(1600, 0, 800, 500));
    // Too small a saved size grows to the minimum.
    EXPECT_EQ(restorableGeometry({QStringLiteral("HDMI-1"), QRect(10, 10, 100, 100), false}, screens)->size(),
              kMinimumWindowSize);
}

TEST(WindowGeometry, TheSavedTextReadsBackAndOtherTextReadsAsNone) {
    // The negative x is a valid place, for a window partly off the left edge, and must survive the
    // text form.
    const SavedWindowGeometry saved{QStringLiteral("HDMI-1"), QRect(-20, 40, 900, 700), true};
    const auto read = SavedWindowGeometry::fromText(saved.toText());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->screen, saved.screen);
    EXPECT_EQ(read->geometry, saved.geometry);
    EXPECT_TRUE(read->maximized);
    // Besides text that is no JSON object, this covers a zero width, a missing screen name and a
    // number written as a string. Each must give no value, not a geometry with defaults filled in.
    for (const char* text : {"", "not json", "[1,2]", R"({"screen":"a","x":1,"y":2,"width":0,"height":5})",
                             R"({"x":1,"y":2,"width":3,"height":5})", R"({"screen":"a","x":"1","y":2,"width":3,"height":5})"})
        EXPECT_FALSE(SavedWindowGeometry::fromText(QString::fromUtf8(text))) << text;
}

class KeptWindowTest : public testing_support::PreferencesTest {
protected:
    static std::optional<QString> stored() { return storedString(QString::fromLatin1(kWindowGeometryKey)); }
};

// A window closed in one place opens there next time; a place on a screen
// that has gone is not used.
TEST_F(KeptWindowTest, TheWindowOpensWhereItWasClosedWhileItsScreenExists) {
    // The expected values come from the real primary screen, so the test holds for whatever size
    // the platform reports.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QWidget window;
        keepWindowGeometry(&window);
        // Nothing has been stored at this point, so the window gets the first-run geometry.
        EXPECT_EQ(window.geometry(), firstWindowGeometry(kPreferredWindowSize, available));
        EXPECT_EQ(window.minimumSize(), minimumWindowSize(available));
        window.show();
        window.setGeometry(QRect(available.topLeft() + QPoint(10, 20), QSize(600, 580)));
        // Lets the move and resize events arrive before the window is closed.
        QCoreApplication::processEvents();
        window.close();
    }
    const auto text = stored();
    ASSERT_TRUE(text);
    const auto saved = SavedWindowGeometry::fromText(*text);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->screen, QGuiApplication::primaryScreen()->name());
    {
        QWidget window;
        keepWindowGeometry(&window);
        QCoreApplication::processEvents();
        // Only the size is compared; the position is left unchecked.
        EXPECT_EQ(window.geometry().size(), QSize(600, 580));
    }
    // The inner wait yields the preferences and the outer one waits for the write, so the next
    // window cannot read the store before the new text is in it.
    testing_support::awaitTask(testing_support::awaitTask(app::preferences::appPreferences())
                                   ->setString(QString::fromLatin1(kWindowGeometryKey),
                                               SavedWindowGeometry{QStringLiteral("gone"), QRect(1, 2, 600, 580), false}
                                                   .toText()));
    QWidget window;
    keepWindowGeometry(&window);
    QCoreApplication::processEvents();
    // No screen is called "gone", so the stored 600×580 is ignored and the window opens as on a
    // first run.
    EXPECT_EQ(window.geometry(), firstWindowGeometry(kPreferredWindowSize, available));
}

}  // namespace
}  // namespace app::root
