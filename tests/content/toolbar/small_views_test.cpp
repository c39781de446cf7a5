// The small views editors and lists place: issue rows, the moderation badge
// and the hover tile, and a sheet of them rendered together.
#include "content/toolbar/hover_highlight_tile.h"
#include "content/toolbar/moderation_status_badge.h"
#include "content/toolbar/pending_issue_row.h"
#include "platform/async/clock.h"
#include "platform/ui/label.h"
#include "protocol/models/moderation.h"

#include "program_window.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace content::toolbar {
namespace {

using protocol::models::ModerationStatus;

TEST(IssueSemanticsLabel, TheCutNeverHalvesACharacter) {
    const QString prefix = QStringLiteral("前往待补充位置，");
    EXPECT_EQ(issueSemanticsLabel(QStringLiteral("缺少答案")), prefix + QStringLiteral("缺少答案"));
    const QString exact(120, QLatin1Char('a'));
    EXPECT_EQ(issueSemanticsLabel(exact), prefix + exact);
    EXPECT_EQ(issueSemanticsLabel(exact + QStringLiteral("b")), prefix + exact + QStringLiteral("…"));
    // An emoji at units 120 and 121 (counted from 1): the cut goes before it.
    const QString before(119, QLatin1Char('a'));
    const QString label = before + QStringLiteral("😀") + QStringLiteral("tail");
    EXPECT_EQ(issueSemanticsLabel(label), prefix + before + QStringLiteral("…"));
}

TEST(ModerationStatusBadge, OnlyPendingAndRejectedShowABadge) {
    EXPECT_EQ(moderationBadgeFaceOf(std::nullopt), std::nullopt);
    EXPECT_EQ(moderationBadgeFaceOf(ModerationStatus::passed), std::nullopt);
    EXPECT_EQ(moderationBadgeFaceOf(ModerationStatus::suspiciousPass), std::nullopt);
    EXPECT_EQ(moderationBadgeFaceOf(ModerationStatus::pending),
              (ModerationBadgeFace{QStringLiteral("审核中"), QColor(255, 152, 0)}));
    EXPECT_EQ(moderationBadgeFaceOf(ModerationStatus::rejected),
              (ModerationBadgeFace{QStringLiteral("未通过"), QColor(244, 67, 54)}));
    ModerationStatusBadge none(ModerationStatus::passed);
    EXPECT_EQ(none.sizeHint(), QSize(0, 0));
    ModerationStatusBadge pending(ModerationStatus::pending);
    EXPECT_TRUE(pending.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(PendingIssueRow, OnlyALocatableRowIsAButton) {
    testing_support::ProgramWindow window{{400, 200}};
    int located = 0;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* locatable = new PendingIssueRow(QStringLiteral("题干为空"), [] { return true; }, [&] { ++located; });
    auto* fixed = new PendingIssueRow(QStringLiteral("答案缺失"), [] { return false; }, [&] { ++located; });
    column->addWidget(locatable);
    column->addWidget(fixed);
    window.host->setChild(page);
    QApplication::processEvents();
    EXPECT_EQ(locatable->accessibleName(), QStringLiteral("前往待补充位置，题干为空"));
    QTest::mouseClick(locatable, Qt::LeftButton);
    locatable->setFocus();
    QTest::keyClick(locatable, Qt::Key_Return);
    EXPECT_EQ(located, 2);
    EXPECT_FALSE(fixed->isLocatable());
    EXPECT_EQ(fixed->focusPolicy(), Qt::NoFocus);
}

TEST(HoverHighlightTile, TheTintFadesInOverItsDuration) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride over{clock};
    testing_support::ProgramWindow window{{300, 200}};
    auto* tile = new HoverHighlightTile(new platform::ui::Label(QStringLiteral("电磁感应")));
    window.host->setChild(tile);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile, &enter);
    EXPECT_TRUE(tile->isHovered());
    EXPECT_EQ(tile->tintOpacity(), 0);
    clock.advance(std::chrono::milliseconds(140));
    EXPECT_DOUBLE_EQ(tile->tintOpacity(), HoverHighlightTile::kHoverOpacity);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    clock.advance(std::chrono::milliseconds(140));
    EXPECT_EQ(tile->tintOpacity(), 0);
}

TEST(SmallViews, RenderTheSheet) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride over{clock};
    testing_support::ProgramWindow window{{460, 300}};
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(new PendingIssueRow(QStringLiteral("第 2 题的答案为空，请补充最终答案"), [] { return true; }, [] {}));
    column->addWidget(new PendingIssueRow(QStringLiteral("已删除的节点引用无法定位"), [] { return false; }, [] {}));
    auto* badges = new QHBoxLayout;
    badges->addWidget(new ModerationStatusBadge(ModerationStatus::pending));
    badges->addWidget(new ModerationStatusBadge(ModerationStatus::rejected));
    badges->addWidget(new ModerationStatusBadge(ModerationStatus::passed));
    badges->addStretch();
    column->addLayout(badges);
    auto* tile = new HoverHighlightTile(new platform::ui::Label(QStringLiteral("  高中物理 · 力学专题（悬停）  ")));
    tile->setMinimumHeight(48);
    column->addWidget(tile);
    column->addStretch();
    window.host->setChild(page);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile, &enter);
    clock.advance(std::chrono::milliseconds(140));
    window.render(QStringLiteral("small-views"));
}

}  // namespace
}  // namespace content::toolbar
