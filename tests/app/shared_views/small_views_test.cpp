/*
 * Checks the small shared widgets for their look, their ownership of what they are given, and
 * their behaviour on missing, bad or late input. Most checks show a view in the fixture's window
 * and read its child widgets, while the corner and avatar address rules are also called as plain
 * functions. Work that ends later needs events to run first: settle() is enough for button
 * callbacks, and avatar loads are pumped against a local server until they finish. A view's colors
 * are compared with the theme of the current window, so a view is built after useTheme, which
 * replaces that window.
 */
#include "app/shared_views/small_shared_views.h"
#include "platform/rpc/rpc_exception.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"
#include "support/server/captured_log.h"
#include "app/updater/package_server.h"
#include "platform/ui/alert.h"
#include "platform/ui/avatar.h"
#include "platform/ui/icons.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tooltip.h"
#include "protocol/models/feedback.h"
#include "shared_views_test.h"

#include <QBuffer>
#include <QTest>

#include <gtest/gtest.h>

namespace app::shared_views {
namespace {

using namespace std::chrono_literals;
using protocol::models::FeedbackCaseStatus;
using shared_views_testing::SharedViewsTest;
namespace ui = platform::ui;

class SmallViewsTest : public SharedViewsTest {};

TEST_F(SmallViewsTest, EmptyStateCompactNeverShowsAnIconAndFullFallsBackToOne) {
    auto* givenIcon = new ui::IconView(QStringLiteral("star"), 24);
    // A QPointer turns null when its widget is destroyed. It shows that the compact view deletes
    // the icon it was given and does not leave it without an owner.
    QPointer<QWidget> iconGuard(givenIcon);
    auto* compact = show(new EmptyStateView({givenIcon, QStringLiteral("暂无用户联系人"), QStringLiteral("说明"),
                                             new ui::Button(QStringLiteral("刷新")), true}));
    EXPECT_TRUE(iconGuard.isNull());
    EXPECT_TRUE(compact->findChildren<ui::IconView*>().isEmpty());
    const auto labels = compact->findChildren<ui::Label*>();
    // Title and description only: the action button must not add a ui::Label of its own to this
    // count.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("暂无用户联系人"));
    EXPECT_EQ(labels[0]->effectiveColor(), theme().colors.mutedForeground);
    EXPECT_EQ(labels[1]->y() - labels[0]->geometry().bottom() - 1, 4);

    // Without an icon the full form supplies its own, and the missing description and action are
    // accepted.
    auto* full = show(new EmptyStateView({nullptr, QStringLiteral("暂存库为空"), std::nullopt, nullptr, false}));
    EXPECT_NE(full->findChild<QWidget*>(QStringLiteral("empty-state-default-icon")), nullptr);
    EXPECT_NE(full->findChild<ui::Alert*>(), nullptr);

    auto* action = new ui::Button(QStringLiteral("去创建"));
    show(new EmptyStateView({nullptr, QStringLiteral("暂存库为空"), QStringLiteral("两行\n说明"), action, false}));
    auto* panel = find(QStringLiteral("empty-state-panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(action->y() - panel->geometry().bottom() - 1, 12);
    // Centers are whole pixels, so widgets of odd and even width can differ by one although both
    // are centered.
    EXPECT_NEAR(action->geometry().center().x(), panel->geometry().center().x(), 1);
}

TEST_F(SmallViewsTest, StatusBadgeLooks) {
    auto* empty = show(new StatusBadge(QString(), ui::BadgeVariant::primary));
    // The column in show() would stretch an ordinary widget, so 0 x 0 means that an empty text
    // makes the badge hold its size at nothing. No inner badge is created either, and badge() must
    // be checked for null before use.
    EXPECT_EQ(empty->size(), QSize(0, 0));
    EXPECT_EQ(empty->badge(), nullptr);

    auto* plain = show(new StatusBadge(QStringLiteral("处理中"), ui::BadgeVariant::outline, FeedbackCaseStatus::newCase, 600));
    EXPECT_EQ(plain->badge()->look().font.pixelSize(), 11);
    // The 600 passed as the last argument is the value of QFont::DemiBold. The badge further down
    // leaves that argument out and gets Medium.
    EXPECT_EQ(plain->badge()->look().font.weight(), QFont::DemiBold);

    for (const auto brightness : {ui::Brightness::light, ui::Brightness::dark}) {
        useTheme(brightness);
        auto* support =
            show(new StatusBadge(QStringLiteral("客服处理中"), ui::BadgeVariant::primary, FeedbackCaseStatus::supportActive));
        const auto look = support->badge()->look();
        const auto foreground = theme().colors.foreground;
        EXPECT_EQ(look.radius, 100);
        // For supportActive the look comes from the theme's foreground, although the variant
        // passed is primary. Only the fill depends on brightness, 0.20 in dark and 0.10 in light;
        // the border is 0.28 in both.
        EXPECT_EQ(look.fill, ui::withOpacity(foreground, brightness == ui::Brightness::dark ? 0.20 : 0.10));
        EXPECT_EQ(look.border, ui::withOpacity(foreground, 0.28));
        EXPECT_EQ(look.text, foreground);
        EXPECT_EQ(look.font.weight(), QFont::Medium);
    }
}

TEST_F(SmallViewsTest, UnreadDotIsAnEightPixelDestructiveMark) {
    auto* dot = new UnreadDot();
    auto* host = new QWidget();
    // The host has no layout, so nothing stretches the dot and the size read below is the one it
    // gives itself.
    dot->setParent(host);
    show(host);
    EXPECT_EQ(dot->size(), QSize(8, 8));
    EXPECT_EQ(dot->variant(), ui::BadgeVariant::destructive);
    EXPECT_EQ(dot->look().padding, QMargins());
}

TEST_F(SmallViewsTest, SheetFrameRoundsTheCornersAwayFromItsEdge) {
    using ui::SheetSide;
    // The fields run top left, top right, bottom left, bottom right. A sheet on the left edge
    // therefore rounds both right corners, the second and fourth.
    EXPECT_EQ(roundedCornersOf(SheetSide::left), (RoundedCorners{false, true, false, true}));
    EXPECT_EQ(roundedCornersOf(SheetSide::right), (RoundedCorners{true, false, true, false}));
    EXPECT_EQ(roundedCornersOf(SheetSide::top), (RoundedCorners{false, false, true, true}));
    EXPECT_EQ(roundedCornersOf(SheetSide::bottom), (RoundedCorners{true, true, false, false}));
    auto* frame = show(new SheetFrame(SheetSide::bottom, new ui::Label(QStringLiteral("内容"))), {300, 200});
    const auto path = frame->panelPath();
    // Points one or two pixels inside the 300 x 200 frame tell the corners apart: a rounded corner
    // cuts its point out of the path, a square one keeps it. For a bottom sheet the upper two are
    // cut.
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    EXPECT_TRUE(path.contains(QPointF(1, 198)));
    EXPECT_TRUE(path.contains(QPointF(298, 198)));
    EXPECT_FALSE(path.contains(QPointF(298, 1)));
}

TEST_F(SmallViewsTest, AvatarAddressTable) {
    struct Case {
        std::optional<QString> url;
        bool usable;
    };
    for (const auto& c : {Case{QStringLiteral("  https://cdn.example.com/a.png "), true},
                          Case{QStringLiteral("HTTPS://cdn.example.com/a.png"), true},
                          Case{QStringLiteral("http://cdn.example.com"), true},
                          Case{QStringLiteral("ftp://cdn.example.com/a.png"), false},
                          Case{QStringLiteral("https:///a.png"), false}, Case{QStringLiteral("   "), false},
                          Case{QStringLiteral("file:///etc/passwd"), false},
                          Case{QStringLiteral("javascript:alert(1)"), false}, Case{std::nullopt, false}}) {
        EXPECT_EQ(isUsableAvatarUrl(c.url), c.usable) << c.url.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST_F(SmallViewsTest, AvatarLoadsTheTrimmedAddressAndKeepsThePlaceholderOnFailure) {
    app::updater::testing::PackageServer server;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    server.serve("/a.png", 200, png);
    // The status is 200 on purpose: the load succeeds and only decoding the body can fail.
    server.serve("/broken.png", 200, "not an image");

    auto* avatar = show(new UserAvatar(QStringLiteral("  ") + server.url("/a.png").toString() + QStringLiteral(" "), 40));
    EXPECT_EQ(avatar->requestedUrl(), server.url("/a.png"));
    // loading() has to turn false for a good image and for a broken one, or the wait runs into its
    // limit and the ASSERT stops the test.
    ASSERT_TRUE(async_testing::pumpEventsUntil([&] { return !avatar->loading(); }, 5000ms));
    EXPECT_TRUE(avatar->avatar()->hasImage());

    auto* broken = show(new UserAvatar(server.url("/broken.png").toString(), 40));
    ASSERT_TRUE(async_testing::pumpEventsUntil([&] { return !broken->loading(); }, 5000ms));
    EXPECT_FALSE(broken->avatar()->hasImage());

    auto* refused = show(new UserAvatar(QStringLiteral("ftp://127.0.0.1/a.png"), 40));
    // A refused address is dropped before any request, so there is nothing to wait for here.
    EXPECT_FALSE(refused->requestedUrl());
    EXPECT_FALSE(refused->loading());
}

TEST_F(SmallViewsTest, AvatarClosedWhileLoadingIsNotTouched) {
    app::updater::testing::PackageServer server;
    // No answer for this path: the load stays open until the view is gone.
    auto* avatar = show(new UserAvatar(server.url("/slow.png").toString(), 40));
    // Waiting for the request to arrive makes sure the delete below falls in the middle of a load
    // and not before it starts.
    ASSERT_TRUE(async_testing::pumpEventsUntil([&] { return server.requests > 0; }, 5000ms));
    delete avatar;
    server.close();
    // The condition never holds, so events are pumped for the whole 200 ms and a late answer gets
    // its chance to reach the deleted view. The test passes by getting through this.
    async_testing::pumpEventsUntil([] { return false; }, 200ms);
    SUCCEED();
}

// The error view shows the mapped error's Chinese message, never the
// exception's English text, and logs one line per build: the stack follows
// only for a failure the program does not expect.
TEST_F(SmallViewsTest, AsyncErrorViewShowsTheUsersMessageAndLogsOneLinePerBuild) {
    using platform::rpc::RpcException;
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString shown;
        bool traced;
    };
    const Case cases[] = {
        {"no answer", std::make_exception_ptr(RpcException::forCall(platform::rpc::kNoAnswerStatus, "library", "index", "timed out")),
         QStringLiteral("网络连接出现问题，请检查网络后重试"), false},
        {"server refusal",
         std::make_exception_ptr(protocol::ErrorRecordFailure(protocol::models::ServerException::create(
             {.message = QStringLiteral("题谱不存在"), .errorType = protocol::models::ErrorType::NotFoundError}))),
         QStringLiteral("题谱不存在"), false},
        {"status 500", std::make_exception_ptr(RpcException::forCall(500, "library", "index")),
         QStringLiteral("请求失败，请稍后重试"), false},
        {"program fault", std::make_exception_ptr(platform::StateError(QStringLiteral("The value is not there yet"))),
         QStringLiteral("发生错误，请稍后重试"), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh capture for each row, made before the view, keeps the counts apart and catches
        // the line logged by the constructor.
        testing_support::CapturedLog log;
        auto* view = show(new AsyncErrorView(row.error));
        view->setError(row.error, platform::StackTrace::capture());
        const auto lines = log.linesStartingWith(QStringLiteral("[AsyncErrorView] [AppError]"));
        // Two builds, one from the constructor and one from setError, give two lines.
        EXPECT_EQ(lines.size(), 2);
        // Lines beyond the matching ones are the stack, so there must be extra lines exactly when
        // the row is traced.
        EXPECT_EQ(log.lines().size() > lines.size(), row.traced) << log.text().toStdString();
        auto* box = find<ui::Alert>(QStringLiteral("async-error-box"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->titleLabel()->text(), row.shown);
        EXPECT_EQ(view->errorText(), row.shown);
        EXPECT_FALSE(box->titleLabel()->text().contains(QStringLiteral("Exception")));
        // setError has to replace the box of the first build; adding a second one would make this
        // 2.
        EXPECT_EQ(window->findChildren<ui::Alert*>().size(), 1);
        delete view;
    }
}

// In a tall area (a tab, a page) the box keeps its own height at the top,
// its icon beside its text, instead of filling the area.
TEST_F(SmallViewsTest, AsyncErrorViewKeepsItsBoxAtItsOwnHeightAtTheTop) {
    auto* view = show(new AsyncErrorView(std::make_exception_ptr(platform::StateError(QStringLiteral("x")))), {480, 800});
    auto* box = view->findChild<ui::Alert*>(QStringLiteral("async-error-box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(box->width(), 480);
    // heightForWidth returns -1 for a widget whose height does not depend on its width, and the
    // size hint is the right height then.
    EXPECT_EQ(box->height(), box->heightForWidth(480) > 0 ? box->heightForWidth(480) : box->sizeHint().height());
    EXPECT_LT(box->height(), 120);
}

TEST_F(SmallViewsTest, BackButtonRunsItsCallbackOnlyWhileShown) {
    int backs = 0;
    auto* back = show(new AppBackButton([&]() -> QCoro::Task<> {
        ++backs;
        co_return;
    }));
    EXPECT_EQ(back->tooltip()->text(), QStringLiteral("返回"));
    QTest::mouseClick(back->button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(backs, 1);
    back->hide();
    // click() is called on the button itself, without a mouse event, so the hidden back button has
    // to hold back the callback by its own check.
    back->button()->click();
    settle();
    EXPECT_EQ(backs, 1);

    auto* plain = show(new AppBackButton());
    QTest::mouseClick(plain->button(), Qt::LeftButton);
    settle();
    // A back button made without a callback accepts the click, and no error is reported.
    EXPECT_TRUE(reports.empty());
}

TEST_F(SmallViewsTest, CenteredMessageFrameHasOnlyABackButtonAndTheChild) {
    auto* child = new ui::Label(QStringLiteral("未找到题谱数据"));
    show(new CenteredMessageFrame(child));
    EXPECT_EQ(window->findChildren<AppBackButton*>().size(), 1);
    // isVisible() is true only when the parents are shown too, so this also proves the frame
    // placed the child inside itself.
    EXPECT_TRUE(child->isVisible());
}

}  // namespace
}  // namespace app::shared_views
