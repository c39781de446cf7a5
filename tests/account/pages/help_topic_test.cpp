/*
 * Opens the help topic dialog over a blank page and checks what it makes of the server's answer: a
 * play button, a list of channels, a failure text, or no video section for a blank key. The answer
 * is scripted before the dialog opens, because opening it sends the request. Results arrive later,
 * so the tests wait for a widget instead of looking for it once.
 */
#include "account/pages/enabled_help_topic.h"
#include "account/pages/help_topic_dialog.h"
#include "account/pages/help_topic_video_section.h"
#include "account/pages/install_account_pages.h"
#include "app/shared_views/help_topic_body.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include "pages_fixture.h"
#include "../transitions.h"

#include <QTest>

#include <gtest/gtest.h>

namespace account::pages {
namespace {

using account_pages_testing::render;
using testing_support::Json;
using testing_support::Response;

// Label and sort order are the same in each link, so links differ only by channel, address and
// their place in the array.
Json link(const char* channel, const char* url) {
    return {{"__className__", "HelpTopicPublicLink"}, {"channel", channel}, {"label", "看视频"},
            {"url", url},                            {"fallbackUrl", nullptr}, {"sortOrder", 0}};
}

// The topic key is fixed, whatever key the dialog was opened with: tests that open
// "home.invite_code" still get "home.user_type" back and expect its links to be shown.
Json topic(Json links, const char* title = "身份说明") {
    return {{"__className__", "HelpTopicPublicConfig"},
            {"topicKey", "home.user_type"},
            {"title", title},
            {"description", " 两分钟看懂作者与读者 "},
            {"sortOrder", 0},
            {"updatedAt", "2026-01-01T00:00:00.000Z"},
            {"links", std::move(links)}};
}

class HelpTopicTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        installAccountPages();
        caller = show(new QWidget);
    }
    void TearDown() override {
        for (auto* route : host->modalRoutes()) route->close();
        waitUntil([&] { return host->modalCount() == 0; });
        // The openers finish after their routes have gone.
        account_testing::finishTurns();
        PagesTest::TearDown();
    }
    HelpTopicDialog* open(const QString& key) {
        // The opener's task ends only after its route has closed, so it is started detached and
        // the dialog is then looked up in the host. The result is null if the wait ends without
        // one.
        platform::async::startDetached(
            showHelpTopicDialog(caller, QStringLiteral("作者与读者的区别"), QStringLiteral("作者：可创建和编辑题谱。"), key));
        waitUntil([&] { return host->findChild<HelpTopicDialog*>() != nullptr; });
        return host->findChild<HelpTopicDialog*>();
    }
    QWidget* caller = nullptr;
};

TEST_F(HelpTopicTest, ABlankKeyAsksNothingAndShowsNoVideos) {
    auto* dialog = open(QStringLiteral("   "));
    ASSERT_TRUE(dialog);
    // An absent call can't be waited for, so the event loop gets 50 ms in which a wrongly sent
    // request would show up.
    QTest::qWait(50);
    EXPECT_EQ(callsOf("helpTopicVideo", "getEnabledHelpTopic"), 0u);
    EXPECT_FALSE(dialog->findChild<HelpTopicVideoSection*>());
}

TEST_F(HelpTopicTest, APlayableTopicOffersItsVideoFromTheFirstPlayableBrowserLink) {
    // The addresses vary in what looks playable: the first has ".mp4" inside its name but ends in
    // ".html", the second belongs to another channel, and the third has an upper-case ending
    // followed by a query.
    server.on(QStringLiteral("helpTopicVideo"), QStringLiteral("getEnabledHelpTopic"),
              Response::json(topic(Json::array({link("browser", "https://v.example.com/a.mp4.html"),
                                    link("bilibili", "https://www.bilibili.com/video/1"),
                                    link("browser", "https://v.example.com/b.MP4?t=1")}))));
    // The blanks around the key must not reach the server; the request is checked for the trimmed
    // key below.
    auto* dialog = open(QStringLiteral(" home.user_type "));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] {
        auto* section = dialog->findChild<HelpTopicVideoSection*>();
        return section && section->playButton();
    }));
    ASSERT_EQ(callsOf("helpTopicVideo", "getEnabledHelpTopic"), 1u);
    EXPECT_EQ(server.requestsTo("helpTopicVideo", "getEnabledHelpTopic").at(0).args["topicKey"], "home.user_type");
    ASSERT_TRUE(account_testing::waitForTransitions(*host));
    render(*scope, QStringLiteral("account_help_topic_dialog"));
}

TEST_F(HelpTopicTest, AFailureSaysSoAndATopicWithoutAFileListsItsChannels) {
    server.on(QStringLiteral("helpTopicVideo"), QStringLiteral("getEnabledHelpTopic"), Response::error(500, QString()));
    auto* failing = open(QStringLiteral("home.user_type"));
    ASSERT_TRUE(waitUntil([&] {
        for (auto* label : failing->findChildren<platform::ui::Label*>())
            if (label->text() == QStringLiteral("视频暂时不可用，请稍后再试。")) return true;
        return false;
    }));
    // open() returns the first HelpTopicDialog it finds, so the failed one must be gone before the
    // next is opened, or it would be returned again.
    host->topModal()->close();
    ASSERT_TRUE(waitUntil([&] { return host->modalCount() == 0; }));

    server.on(QStringLiteral("helpTopicVideo"), QStringLiteral("getEnabledHelpTopic"),
              Response::json(topic(Json::array({link("bilibili", "https://www.bilibili.com/video/1")}))));
    auto* channels = open(QStringLiteral("home.invite_code"));
    ASSERT_TRUE(channels);
    ASSERT_TRUE(waitUntil([&] { return channels->findChild<app::shared_views::HelpVideoChannelSheet*>() != nullptr; }));
    // The section exists here but has no play button, unlike the blank key, where there is no
    // section at all.
    EXPECT_FALSE(channels->findChild<HelpTopicVideoSection*>()->playButton());
}

// The body lies in the dialog's card as in the run (the render of the body
// alone, on the page, hid this): the dialog's surface shows through it, not
// the page background that a plain scroll area fills its content with. Only
// the outlined link chip has the page colour inside.
TEST_F(HelpTopicTest, TheBodyShowsTheDialogsSurfaceInTheDarkTheme) {
    const auto dark = platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::dark);
    // The theme is set before the dialog opens, and the same `dark` value later gives the colours
    // that the pixels are compared with.
    theme->setTheme(dark);
    server.on(QStringLiteral("helpTopicVideo"), QStringLiteral("getEnabledHelpTopic"),
              Response::json(topic(Json::array({link("bilibili", "https://www.bilibili.com/video/1")}))));
    auto* dialog = open(QStringLiteral("home.invite_code"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->findChild<app::shared_views::HelpVideoChannelSheet*>() != nullptr; }));
    // The colours are compared exactly, so a dialog that is still fading in would match neither of
    // them.
    ASSERT_TRUE(account_testing::waitForTransitions(*host));
    auto* body = dialog->findChild<QWidget*>(QStringLiteral("help-topic-dialog-body"));
    ASSERT_TRUE(body);
    const QImage window = scope->grab().toImage();
    // The body's corner is mapped to the scope because the image is a grab of the scope; widget
    // coordinates serve as pixel coordinates.
    const QRect area(body->mapTo(scope.get(), QPoint()), body->size());
    int page = 0;
    int surface = 0;
    // QRect's bottom() and right() are the last row and column inside the area, hence `<=`: top 10
    // with height 5 gives bottom 14.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = window.pixel(x, y);
            page += pixel == dark.colors.background.rgb();
            surface += pixel == dark.colors.popover.rgb();
        }
    }
    // The bounds leave room for text and the chip. For a body of 400 by 300, which is 120000
    // pixels, fewer than 12000 may have the page colour and more than 90000 must have the dialog's
    // surface.
    EXPECT_LT(page, area.width() * area.height() / 10);
    EXPECT_GT(surface, area.width() * area.height() * 3 / 4);
    render(*scope, QStringLiteral("account_help_topic_dialog_dark"));
}

}  // namespace
}  // namespace account::pages
