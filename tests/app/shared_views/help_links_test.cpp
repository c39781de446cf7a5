/*
 * Checks how a help link's address is filtered, which alternatives are tried and what the user
 * sees when none opens. The address rules are tested as tables, the opening functions against a
 * recording opener, and the widgets by clicking them. Widgets sit under a ProviderScope whose
 * container replaces the link opener, so a click ends in the recorder. Launches are coroutines, so
 * tests let pending work finish with runTask() or settle() before they look at the outcome.
 */
#include "app/dialogs/provider_scope.h"
#include "app/shared_views/help_links.h"
#include "app/shared_views/help_topic_body.h"
#include "help_fixtures.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "shared_views_test.h"

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace app::shared_views {
namespace {

using namespace shared_views_testing;

// Drains pending work without moving the clock, so it suits tasks that need no timed wait. A
// missing value reads as false, which is why completion is checked separately: otherwise an
// unfinished task would pass for a refusal.
bool runTask(QCoro::Task<bool> task) {
    auto outcome = async_testing::observe(std::move(task));
    platform::async::drainMicrotasks();
    EXPECT_TRUE(outcome->done);
    return outcome->value.value_or(false);
}

TEST(HelpLinksTest, UsableWebAddressTable) {
    struct Case {
        QString text;
        bool usable;
    };
    for (const auto& c : {Case{QStringLiteral(" https://b23.tv/x "), true}, Case{QStringLiteral("http://a.cn"), true},
                          Case{QStringLiteral("ftp://a.cn/v.mp4"), false}, Case{QStringLiteral("https://"), false},
                          Case{QStringLiteral("https:///path"), false}, Case{QString(), false},
                          Case{QStringLiteral("   "), false}, Case{QStringLiteral("snssdk1128://aweme"), false},
                          Case{QStringLiteral("not a url"), false}}) {
        // The input is printed on failure because the rows share this one line.
        EXPECT_EQ(usableWebAddress(c.text).has_value(), c.usable) << c.text.toStdString();
    }
}

TEST(HelpLinksTest, FallbackCandidatesTable) {
    // Shared by the table's rows as the link that other channels fall back to; its two addresses
    // make up the tail of most expected lists.
    const auto browser = link(HelpLinkChannel::browser, QStringLiteral("https://help.example.cn/v"),
                              QStringLiteral("https://mirror.example.cn/v"));
    struct Case {
        const char* name;
        Ptr<HelpTopicPublicLink> link;
        std::vector<QString> expected;
    };
    // Candidates run from the link's own url to its fallback, then to the browser link's url and
    // fallback. In the third row the fallback equals the url once its spaces are trimmed, so four
    // possible addresses become three.
    const std::vector<Case> cases = {
        {"video site: own, fallback, then the browser link's two",
         link(HelpLinkChannel::bilibili, QStringLiteral("https://b23.tv/a"), QStringLiteral("https://bilibili.com/a")),
         {QStringLiteral("https://b23.tv/a"), QStringLiteral("https://bilibili.com/a"),
          QStringLiteral("https://help.example.cn/v"), QStringLiteral("https://mirror.example.cn/v")}},
        {"missing url and fallback still reach the browser link", link(HelpLinkChannel::douyin, QString()),
         {QStringLiteral("https://help.example.cn/v"), QStringLiteral("https://mirror.example.cn/v")}},
        {"a fallback equal to the url is tried once",
         link(HelpLinkChannel::xiaohongshu, QStringLiteral("https://x.cn/1"), QStringLiteral(" https://x.cn/1 ")),
         {QStringLiteral("https://x.cn/1"), QStringLiteral("https://help.example.cn/v"),
          QStringLiteral("https://mirror.example.cn/v")}},
        {"unusable addresses are dropped",
         link(HelpLinkChannel::bilibili, QStringLiteral("ftp://x.cn/1"), QStringLiteral("bilibili://video/1")),
         {QStringLiteral("https://help.example.cn/v"), QStringLiteral("https://mirror.example.cn/v")}},
        {"a browser link does not fall back to others",
         link(HelpLinkChannel::browser, QStringLiteral("https://other.cn/v")), {QStringLiteral("https://other.cn/v")}},
    };
    for (const auto& c : cases) {
        // In the last row the topic holds two browser links, yet only the chosen link's own
        // address is expected.
        const auto config = topic({c.link, browser});
        std::vector<QString> texts;
        for (const auto& url : helpLinkCandidates(*config, *c.link)) texts.push_back(url.toString());
        EXPECT_EQ(texts, c.expected) << c.name;
    }
    // With no address of its own and no browser link in the topic, the list is empty rather than
    // holding a blank address.
    const auto lonely = link(HelpLinkChannel::bilibili, QString());
    EXPECT_TRUE(helpLinkCandidates(*topic({lonely}), *lonely).empty());
}

TEST(HelpLinksTest, FallbacksMoveOnAfterRefusalsAndFailures) {
    auto opener = std::make_shared<RecordingOpener>();
    int calls = 0;
    // Answers by attempt: the first throws, the second is refused, the third succeeds. Both kinds
    // of failure must therefore lead on to the next candidate.
    opener->answer = [&](const QUrl&) {
        // Counted before the throw, or the second attempt would throw as well.
        ++calls;
        if (calls == 1) throw std::runtime_error("no handler");
        return calls == 3;
    };
    const auto video = link(HelpLinkChannel::bilibili, QStringLiteral("https://b23.tv/a"),
                            QStringLiteral("https://bilibili.com/a"));
    const auto config = topic({video, link(HelpLinkChannel::browser, QStringLiteral("https://help.example.cn/v"))});
    EXPECT_TRUE(runTask(openHelpLinkWithFallbacks(opener, config, video)));
    // The three launches are the video's url, its fallback and the browser link's url.
    EXPECT_EQ(opener->launched.size(), 3U);
    for (const auto mode : opener->modes) EXPECT_EQ(mode, LinkLaunchMode::externalApplication);

    auto refusing = std::make_shared<RecordingOpener>();
    refusing->answer = [](const QUrl&) { return false; };
    // When each candidate is refused, the result is false after one try apiece, with no second
    // round.
    EXPECT_FALSE(runTask(openHelpLinkWithFallbacks(refusing, config, video)));
    EXPECT_EQ(refusing->launched.size(), 3U);
}

TEST(HelpLinksTest, OpenWebLinkRefusesWhatIsNotWebAndSwallowsFailures) {
    auto opener = std::make_shared<RecordingOpener>();
    EXPECT_FALSE(runTask(openWebLink(opener, link(HelpLinkChannel::browser, QStringLiteral("ftp://a.cn/x")))));
    EXPECT_FALSE(runTask(openWebLink(opener, link(HelpLinkChannel::browser, QStringLiteral("https://")))));
    // Both addresses were turned down before the opener was reached, so the false results did not
    // come from a launch.
    EXPECT_TRUE(opener->launched.empty());
    EXPECT_TRUE(runTask(openWebLink(opener, link(HelpLinkChannel::browser, QStringLiteral(" https://a.cn/x ")))));
    EXPECT_EQ(opener->launched, std::vector<QString>{QStringLiteral("https://a.cn/x")});
    // The return type is spelled out because a lambda that only throws would deduce void, which
    // does not convert to a function returning bool.
    opener->answer = [](const QUrl&) -> bool { throw std::runtime_error("launcher failed"); };
    // The launcher's exception arrives as false and does not escape to the caller.
    EXPECT_FALSE(runTask(openWebLink(opener, link(HelpLinkChannel::browser, QStringLiteral("https://a.cn/x")))));
}

class HelpLinkViewsTest : public SharedViewsTest {
protected:
    template <class View>
    View* showInScope(View* view) {
        auto* scope = new app::dialogs::ProviderScope(container);
        scope->setChild(view);
        show(scope);
        return view;
    }
    // Must stay declared above the container: members are initialised in declaration order, and
    // the container's initialiser reads this pointer.
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    platform::state::Container container{{app::shared_views::externalLinkOpenerProvider.overrideWithValue(opener)}};
};

TEST_F(HelpLinkViewsTest, BrowserButtonShowsTheFailureAndASuccessClearsIt) {
    bool succeed = false;
    // The flag is captured by reference, so one opener can refuse the first click and accept the
    // second.
    opener->answer = [&](const QUrl&) { return succeed; };
    auto* button = showInScope(new BrowserOpenButton(link(HelpLinkChannel::browser, QStringLiteral("https://a.cn/v"))));
    EXPECT_EQ(button->button()->text(), QStringLiteral("浏览器打开"));
    EXPECT_FALSE(button->failureText()->isVisible());
    QTest::mouseClick(button->button(), Qt::LeftButton);
    // The launch result arrives asynchronously; the failure text is checked once that work has
    // run.
    settle();
    EXPECT_TRUE(button->failed());
    EXPECT_TRUE(button->failureText()->isVisible());
    EXPECT_EQ(button->failureText()->text(), QStringLiteral("无法打开链接，请稍后重试"));
    EXPECT_EQ(button->failureText()->effectiveColor(), theme().colors.destructive);
    succeed = true;
    QTest::mouseClick(button->button(), Qt::LeftButton);
    settle();
    // The earlier failure must not outlive a launch that worked.
    EXPECT_FALSE(button->failed());
    EXPECT_FALSE(button->failureText()->isVisible());
}

TEST_F(HelpLinkViewsTest, ChipOpensThroughTheContainersOpener) {
    // The link has no address of its own, so the click has to be served by the topic's browser
    // link. That also shows the chip uses the fallback list and not just its own url.
    const auto video = link(HelpLinkChannel::douyin, QString(), std::nullopt, QStringLiteral("抖音"));
    const auto config = topic({video, link(HelpLinkChannel::browser, QStringLiteral("https://help.example.cn/v"))});
    auto* chip = showInScope(new HelpLinkChip(config, video));
    EXPECT_EQ(chip->chip()->text(), QStringLiteral("抖音"));
    EXPECT_EQ(chip->chip()->leadingIcon(), helpLinkChannelIcon(HelpLinkChannel::douyin));
    QTest::mouseClick(chip->chip(), Qt::LeftButton);
    settle();
    EXPECT_EQ(opener->launched, std::vector<QString>{QStringLiteral("https://help.example.cn/v")});
    EXPECT_FALSE(chip->failed());
}

// Where no application takes the address, the failure text shows and the
// address is offered with "复制链接".
TEST_F(HelpLinkViewsTest, AnAddressNoApplicationTookIsOfferedToCopy) {
    opener->answer = [](const QUrl&) { return false; };
    const auto video = link(HelpLinkChannel::douyin, QStringLiteral("https://www.douyin.com/v/1"), std::nullopt,
                            QStringLiteral("抖音"));
    // Built by hand instead of with showInScope(), because the dialog needs an overlay host
    // between the scope and the chip.
    auto* scope = new app::dialogs::ProviderScope(container);
    auto* overlay = new platform::ui::OverlayHost;
    scope->setChild(overlay);
    auto* chip = new HelpLinkChip(topic({video}), video);
    overlay->setChild(chip);
    show(scope);
    QTest::mouseClick(chip->chip(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(chip->failureText()->isVisible());
    // Searched from the scope, since the dialog is not expected inside the chip itself.
    auto* dialog = scope->findChild<platform::ui::Dialog*>(QStringLiteral("unopened-link-dialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->descriptionLabel()->text(), QStringLiteral("无法打开链接，请稍后重试"));
    auto* address = dialog->findChild<platform::ui::Label*>(QStringLiteral("unopened-link-address"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), QStringLiteral("https://www.douyin.com/v/1"));
    QStringList labels;
    for (auto* button : dialog->findChildren<platform::ui::Button*>())
        if (button->isVisibleTo(dialog)) labels << button->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("复制链接")));
    EXPECT_TRUE(labels.contains(QStringLiteral("知道了")));
}

// Answers after a wait on the virtual clock.
class SlowOpener : public ExternalLinkOpener {
public:
    QCoro::Task<bool> launch(QUrl, LinkLaunchMode) override {
        co_await platform::async::sleepFor(std::chrono::milliseconds(100));
        // A refusal is the outcome that would make a view show its failure text, so it is the one
        // worth delivering late.
        co_return false;
    }
};

TEST_F(HelpLinkViewsTest, ALaunchThatEndsAfterTheViewWentTouchesNothing) {
    // Needs its own container because the fixture's is bound to the recording opener. As a local
    // declared first, it is still there when the launch resumes.
    platform::state::Container slow{{externalLinkOpenerProvider.overrideWithValue(std::make_shared<SlowOpener>())}};
    auto* scope = new app::dialogs::ProviderScope(slow);
    auto* button = new BrowserOpenButton(link(HelpLinkChannel::browser, QStringLiteral("https://a.cn/v")));
    scope->setChild(button);
    show(scope);
    QTest::mouseClick(button->button(), Qt::LeftButton);
    // The view is destroyed while the launch is still inside its 100 ms wait; advancing the clock
    // then resumes the coroutine with no view left to update.
    window.reset();
    advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(reports.empty());
}

TEST_F(HelpLinkViewsTest, HelpTopicBodyChoosesItsVideoPart) {
    int sections = 0;
    // The factory table is shared beyond this test and the lambda refers to a local counter, so
    // the entry is emptied again at the end.
    sharedViewFactories().helpTopicVideoSection = [&](const HelpTopicResult&, platform::state::Container&) -> QWidget* {
        ++sections;
        auto* view = new QWidget();
        view->setObjectName(QStringLiteral("test-video-section"));
        return view;
    };
    // The same topic serves each case below, so a different key is the only reason for a different
    // video part.
    const auto playable = topic({link(HelpLinkChannel::browser, QStringLiteral("https://help.example.cn/a.mp4"))},
                                QStringLiteral("说明"));
    const auto result = HelpTopicResult::data(std::optional(playable));

    // A null key and a key of spaces both mean that there is no video part.
    for (const auto& blank : {QString(), QStringLiteral("   ")}) {
        show(new HelpTopicDialogBody(new platform::ui::Label(QStringLiteral("描述")), blank, result, container));
        EXPECT_EQ(find(QStringLiteral("test-video-section")), nullptr);
        EXPECT_EQ(find(QStringLiteral("help-video-channel-sheet")), nullptr);
    }
    // The spaces around the key are ignored. This key leads to the channel sheet, and the zero
    // count below shows that the factory was not even asked.
    show(new HelpTopicDialogBody(new platform::ui::Label(QStringLiteral("描述")),
                                 QStringLiteral(" author.tutorial.linear_relation_full "), result, container));
    EXPECT_NE(find(QStringLiteral("help-video-channel-sheet")), nullptr);
    EXPECT_EQ(sections, 0);
    // Any limit on the content must come from the dialog here: the window is 1200 wide, while the
    // content may not exceed 800.
    show(new HelpTopicDialogBody(new platform::ui::Label(QStringLiteral("描述")), QStringLiteral("mindmap.paste_board"),
                                 result, container),
         {1200, 400});
    EXPECT_EQ(sections, 1);
    EXPECT_NE(find(QStringLiteral("test-video-section")), nullptr);
    EXPECT_LE(find(QStringLiteral("help-topic-dialog-content"))->width(), 800);
    sharedViewFactories().helpTopicVideoSection = {};
}

TEST_F(HelpLinkViewsTest, ChooserStatesAndItsHint) {
    show(new HelpVideoChannelSheet(HelpTopicResult::loading()));
    EXPECT_NE(window->findChild<platform::ui::Label*>(), nullptr);
    EXPECT_EQ(window->findChild<platform::ui::Label*>()->text(), QStringLiteral("正在加载视频入口..."));
    // The error's own text, "x", must not reach the user; a fixed message stands in for it.
    show(new HelpVideoChannelSheet(
        HelpTopicResult::fromError(std::make_exception_ptr(platform::StateError(QStringLiteral("x"))))));
    EXPECT_EQ(window->findChild<platform::ui::Label*>()->text(), QStringLiteral("视频入口暂时不可用，请稍后再试。"));
    // No topic at all and a topic without links both leave the sheet without a single child
    // widget.
    auto* none = show(new HelpVideoChannelSheet(HelpTopicResult::data(std::nullopt)));
    EXPECT_TRUE(none->findChildren<QWidget*>().isEmpty());
    auto* noLinks = show(new HelpVideoChannelSheet(HelpTopicResult::data(std::optional(topic({})))));
    EXPECT_TRUE(noLinks->findChildren<QWidget*>().isEmpty());
    show(new HelpVideoChannelSheet(HelpTopicResult::data(std::optional(topic(
        {link(HelpLinkChannel::bilibili, QStringLiteral("https://b23.tv/a"))}, QStringLiteral("  看视频学习  "))))));
    // The description is shown as the hint with its outer spaces removed.
    EXPECT_EQ(find<platform::ui::Label>(QStringLiteral("help-video-channel-hint"))->text(), QStringLiteral("看视频学习"));
}

}  // namespace
}  // namespace app::shared_views
