/*
 * Lays the shared views out in groups, draws each group in both themes, and checks a few telling
 * pixels, sizes and texts. A test builds its views, stacks them with column() and row(), shows the
 * result at a fixed size and hands it to render() under a name that includes the theme. The theme
 * is set before any view is built, so colours taken during construction are right as well. Only a
 * few points are checked by code, and the rest of a picture is there to be looked at.
 */
#include "app/shared_views/brand_mark.h"
#include "app/shared_views/help_topic_body.h"
#include "app/shared_views/help_topic_card.h"
#include "app/shared_views/learner_panels.h"
#include "app/shared_views/payment_pickers.h"
#include "app/shared_views/role_view_switch.h"
#include "app/shared_views/seat_grant_list.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "app/shared_views/status_banner.h"
#include "app/shared_views/video_playback_controls.h"
#include "fake_media_player.h"
#include "help_fixtures.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "protocol/models/feedback.h"
#include "shared_views_test.h"

#include <QHBoxLayout>

#include <gtest/gtest.h>

namespace app::shared_views {
namespace {

using namespace shared_views_testing;
using platform::ui::Brightness;
namespace ui = platform::ui;

// Every group built in light and dark; with LORVAN_RENDER_DIR set, each is
// written as <group>_<light|dark>.png to be looked at.
class RenderViewsTest : public SharedViewsTest, public ::testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override {
        SharedViewsTest::SetUp();
        // The theme is changed after the base set-up, which would otherwise have the last word,
        // and before the test body creates its first widget.
        useTheme(GetParam());
    }
    void TearDown() override {
        // The learner panels test fills these shared factories, and its stubs must not reach tests
        // that run later.
        sharedViewFactories() = {};
        SharedViewsTest::TearDown();
    }
    // Both themes run the same test body, so without the suffix the second picture would overwrite
    // the first.
    QString suffix() const { return GetParam() == Brightness::dark ? QStringLiteral("_dark") : QStringLiteral("_light"); }

    // The views become children of the host through its layout, so whoever takes the host owns
    // them all. The host itself is returned without a parent, to be passed to show().
    QWidget* column(std::initializer_list<QWidget*> views, int spacing = 16) {
        auto* host = new QWidget();
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(spacing);
        for (auto* view : views) layout->addWidget(view);
        // The stretch takes up spare height, so a group can be shown taller than it needs without
        // pulling its views apart.
        layout->addStretch(1);
        return host;
    }
    QWidget* row(std::initializer_list<QWidget*> views) {
        auto* host = new QWidget();
        auto* layout = new QHBoxLayout(host);
        // A row stands inside a column, which already supplies the outer margin.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        for (auto* view : views) layout->addWidget(view);
        // Spare width goes to the right end, so badges, buttons and switches keep their natural
        // size and sit together at the left.
        layout->addStretch(1);
        return host;
    }
    // The widget is drawn by itself, so the point counts from its own top left corner and not from
    // the window's. The image is in device pixels, so the two agree at a scale of 1.
    QColor pixel(QWidget* view, QPoint at) { return view->grab().toImage().pixelColor(at); }
};

TEST_P(RenderViewsTest, Skeletons) {
    auto* rows = new SkeletonRows(QStringLiteral("rows"), QStringLiteral("rows"), 3, 12);
    show(column({rows, new RichTextBodySkeleton(QStringLiteral("body")), new SpectrumGridSkeleton(),
                 new SeatGrantPageSkeleton(), new SeatGrantBankListSkeleton(), new AccessRequestSkeleton()}),
         {520, 1500});
    render(QStringLiteral("skeletons") + suffix());
    // The name of the first row is built from the rows prefix given above and the index 0.
    // Sampling ten pixels in from both sides keeps clear of the bar's edge.
    auto* mark = find(QStringLiteral("rows-row-0"))->findChild<SkeletonBar*>();
    EXPECT_EQ(pixel(mark, {10, 10}), theme().colors.muted);
}

TEST_P(RenderViewsTest, SmallViews) {
    auto* sheet = new SheetFrame(ui::SheetSide::bottom, new ui::Label(QStringLiteral("底部弹出的内容")));
    // A fixed height keeps the column from settling the sheet's size, and leaves room below the
    // label for the pixel sampled at the end.
    sheet->setFixedHeight(80);
    // The two empty states differ in having a button or none and in their last flag, so both looks
    // end up in one picture.
    show(column({new EmptyStateView({nullptr, QStringLiteral("暂存库为空"),
                                     QStringLiteral("把常用的节点拖到这里，\n随时取用。"),
                                     new ui::Button(QStringLiteral("去创建")), false}),
                 new EmptyStateView({nullptr, QStringLiteral("暂无用户联系人"), QStringLiteral("邀请好友后显示在这里"),
                                     nullptr, true}),
                 row({new StatusBadge(QStringLiteral("待处理"), ui::BadgeVariant::primary),
                      new StatusBadge(QStringLiteral("客服处理中"), ui::BadgeVariant::secondary,
                                      protocol::models::FeedbackCaseStatus::supportActive),
                      new StatusBadge(QStringLiteral("已关闭"), ui::BadgeVariant::outline),
                      new StatusBadge(QString(), ui::BadgeVariant::primary), new UnreadDot(),
                      new UserAvatar(std::nullopt, 40), new AppBackButton()}),
                 new AsyncErrorView(std::make_exception_ptr(platform::StateError(QStringLiteral("数据加载失败")))),
                 sheet}),
         {520, 720});
    render(QStringLiteral("small_views") + suffix());
    // The point is centred and two pixels above the lower edge, so it shows that the fill of a
    // bottom sheet reaches down to that edge.
    EXPECT_EQ(pixel(sheet, {sheet->width() / 2, sheet->height() - 2}), theme().colors.background);
}

TEST_P(RenderViewsTest, HelpTipRoleSwitchAndMenu) {
    HelpTopicCard::Options tip{QStringLiteral("tip"), QStringLiteral("什么是暂存库？"), QStringLiteral("说明"),
                               QStringLiteral("mindmap.paste_board"), 16, QStringLiteral("查看说明"), 0, {}, {}};
    auto* author = new RoleViewSwitch(true, {});
    show(column({row({new ui::Label(QStringLiteral("暂存库")), new HelpTopicCard(tip)}),
                 row({author, new RoleViewSwitch(false, {})}),
                 new SeatGrantRowMenu(QStringLiteral("g1"), {{QStringLiteral("充值能量"), [] {}}})}),
         {360, 240});
    render(QStringLiteral("help_tip") + suffix());
    // The switch built with true is sampled four pixels from its left end at mid-height, where the
    // primary colour of the on state must show.
    EXPECT_EQ(pixel(author->control(), {4, author->control()->height() / 2}), theme().colors.primary);
}

TEST_P(RenderViewsTest, LearnerPanels) {
    // The stubs are set before any panel is created, because panels ask the factories while they
    // are being built. They capture nothing, so they hold no pointer into this test.
    sharedViewFactories().readonlyRichContent = [](const QString&, bool, std::int64_t, bool) -> QWidget* {
        return new ui::Label(QStringLiteral("已知 a + b = 3，求 a 的取值范围。"));
    };
    sharedViewFactories().readonlyDeltaViewer = [](const QString&, bool) -> QWidget* {
        return new ui::Label(QStringLiteral("a ≤ 3"));
    };
    auto* search = new SpectrumSearchSkeleton();
    // The skeleton would otherwise ask for room for all its tiles, and the fixed height leaves
    // enough of the 1300 for the panels above it.
    search->setFixedHeight(300);
    // The problem section appears twice, once with content from the stub and once loading, so that
    // both can be compared in one picture.
    show(column({new ProblemIndexHeader(2, 5), new LearningModeBadge(QStringLiteral("复习")),
                 new ProblemContentSection(QStringLiteral("[{\"insert\":\"x\\n\"}]"), false, 1),
                 new ProblemContentSection(std::nullopt, true, 1), new FinalAnswerSection(QStringLiteral("[]")),
                 new ContentNotice(QStringLiteral("该题暂无详细解析。")),
                 new LearningModeOption({QStringLiteral("replay"), QStringLiteral("复习模式"),
                                         QStringLiteral("先回顾错题，再继续新内容"), {}, true, QStringLiteral("推荐")}),
                 new LearningModeOption({QStringLiteral("school"), QStringLiteral("普通学习"),
                                         QStringLiteral("按顺序逐题学习"), {}, false, std::nullopt}),
                 search}),
         {520, 1300});
    render(QStringLiteral("learner_panels") + suffix());
    // render() is given only a name and draws what is being shown, so the column has to be written
    // out before this second show() puts up the lecture card. An empty list of operations makes
    // the card show its notice.
    auto* lecture = show(new SectionLectureCard(QStringLiteral("第一节 一次函数"), QStringLiteral("[]"), 1), {480, 320});
    render(QStringLiteral("section_lecture") + suffix());
    EXPECT_TRUE(lecture->isVisible());
}

TEST_P(RenderViewsTest, BrandAndAbout) {
    auto* brand = new BrandMark();
    show(column({brand, new AboutMissionText()}), {560, 1000});
    render(QStringLiteral("brand_about") + suffix());
    auto* logo = find(QStringLiteral("brand_logo_stroke"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(56, 56));
    // The corner must keep the page colour, and the centre of the 56 by 56 mark, at (28, 28), must
    // not. Together they rule out both a filled box and a logo that drew nothing.
    EXPECT_EQ(pixel(logo, {0, 0}), theme().colors.background);
    EXPECT_NE(pixel(logo, {28, 28}), theme().colors.background);
}

TEST_P(RenderViewsTest, PickersAndSeatGrants) {
    // This group has no check on pixels or texts, so it passes once everything has been built and
    // drawn. Nothing is clicked, which is why empty callbacks will do.
    show(column({new PaymentMethodSelector(RechargePaymentMethod::alipay, {}),
                 new RechargeAmountPicker({10, 30, 50, 100, 200}, 30, {}),
                 new SeatGrantBatchBar({12, 0, false, false, {}, {}, {}}),
                 new SeatGrantBatchBar({12, 3, false, false, {}, {}, {}}),
                 new SeatGrantRow({QStringLiteral("r1"), true, false, QStringLiteral("张三"),
                                   QStringLiteral("已开通 · 剩余 3 天"), QStringLiteral("开通访问"), [] {},
                                   [](bool) {}, {{QStringLiteral("取消访问"), [] {}}}}),
                 new SeatGrantRow({QStringLiteral("r2"), false, true, QStringLiteral("李四"), QStringLiteral("已取消"),
                                   QStringLiteral("恢复访问"), {}, [](bool) {}, {}})}),
         {560, 560});
    render(QStringLiteral("pickers_seat_grants") + suffix());
}

TEST_P(RenderViewsTest, HelpBodyChooserAndVideoPlaceholders) {
    platform::state::Container container;
    // There is one link for each of four channels, and the body must turn them into the four chips
    // counted below.
    const auto config = topic({link(HelpLinkChannel::bilibili, QStringLiteral("https://b23.tv/a"), {}, QStringLiteral("B站")),
                               link(HelpLinkChannel::douyin, QStringLiteral("https://v.douyin.com/a"), {}, QStringLiteral("抖音")),
                               link(HelpLinkChannel::xiaohongshu, QStringLiteral("https://xhslink.com/a"), {},
                                    QStringLiteral("小红书")),
                               link(HelpLinkChannel::browser, QStringLiteral("https://help.example.cn/a"), {},
                                    QStringLiteral("浏览器"))},
                              QStringLiteral("   "));
    auto* body = new HelpTopicDialogBody(new ui::Label(QStringLiteral("这里可以整理题干中的线索。")),
                                         QString::fromLatin1(kFullTutorialTopicKey),
                                         HelpTopicResult::data(std::optional(config)), container);
    body->setFixedHeight(160);
    // In a card, as the dialog shows it: on the page the scroll area's own
    // fill would not show.
    auto* card = new ui::Card();
    card->setContent(body);
    FakeMediaPlayer player;
    // With 30 of 120 seconds gone the controls are drawn a quarter of the way along, not at an end
    // where the slider would tell little.
    player.report(std::chrono::milliseconds(30000), std::chrono::milliseconds(120000));
    auto* video = new AspectRatioBox(new VideoPlaybackControls(&player, true, {}), 8);
    video->setFixedHeight(230);
    auto* black = video->child();
    // A plain widget subclass ignores the background in a style sheet unless this attribute is
    // set. The dark fill stands where the picture would be, so that the light controls can be seen
    // in either theme.
    black->setAttribute(Qt::WA_StyledBackground);
    black->setStyleSheet(QStringLiteral("background: #202020;"));
    // The channel sheet is shown loading and failed side by side with the body, which covers the
    // loaded state.
    show(column({card, new HelpVideoChannelSheet(HelpTopicResult::loading()),
                 new HelpVideoChannelSheet(HelpTopicResult::fromError(
                     std::make_exception_ptr(platform::StateError(QStringLiteral("x"))))),
                 row({new StatusBanner(AppVideoPlaceholderMode::neutral, QStringLiteral("视频地址为空"), false),
                      new StatusBanner(AppVideoPlaceholderMode::error, QStringLiteral("视频加载失败"), false)}),
                 video}),
         {720, 1000});
    render(QStringLiteral("help_body_video") + suffix());
    auto* hint = find<ui::Label>(QStringLiteral("help-video-channel-hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("选择你常用的应用查看视频或图文说明。"));
    EXPECT_EQ(body->findChildren<HelpLinkChip*>().size(), 4);
    // As the window shows it: a widget's own grab fills its background first.
    const QImage drawn = window->grab(QRect(body->mapTo(window.get(), QPoint()), body->size())).toImage();
    int page = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        // Each pixel that matches the page colour exactly adds one, the comparison being 0 or 1 as
        // an int. Blended edges of text and outlines do not count.
        for (int x = 0; x < drawn.width(); ++x) page += drawn.pixel(x, y) == theme().colors.background.rgb();
    }
    // Only the outlined link chips have the page colour inside.
    if (theme().colors.card != theme().colors.background) EXPECT_LT(page, drawn.width() * drawn.height() / 5);
}

// Each test above runs once per theme. The function turns the parameter into a readable ending,
// such as Skeletons/dark, and the endings have to differ because GoogleTest does not accept
// duplicate names.
INSTANTIATE_TEST_SUITE_P(Themes, RenderViewsTest, ::testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) {
                             return info.param == Brightness::dark ? std::string("dark") : std::string("light");
                         });

}  // namespace
}  // namespace app::shared_views
