// The small views editors and lists place: issue rows, the moderation badge
// and the hover tile, and a sheet of them rendered together.
#include "content/toolbar/hover_highlight_tile.h"
#include "content/toolbar/moderation_status_badge.h"
#include "content/toolbar/named_action_tile.h"
#include "content/toolbar/node_kind_chip.h"
#include "content/toolbar/pending_issue_row.h"
#include "content/toolbar/sized_image_embed_view.h"
#include "platform/async/clock.h"
#include "platform/ui/label.h"
#include "protocol/models/moderation.h"

#include "program_window.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace content::toolbar {
namespace {

using protocol::models::ModerationStatus;

// Checks the small views by what they show: texts, sizes, colours, tint, focus and enabled state.
// The label and badge rules and the image box are tested without a window, while rows and tiles
// that receive events are placed in a ProgramWindow. Where a fade matters, a virtual clock
// replaces the program's, so time moves only when the test advances it. The last test lays the
// views out on one page and renders it, with no expectations of its own.
TEST(IssueSemanticsLabel, TheCutNeverHalvesACharacter) {
    const QString prefix = QStringLiteral("前往待补充位置，");
    EXPECT_EQ(issueSemanticsLabel(QStringLiteral("缺少答案")), prefix + QStringLiteral("缺少答案"));
    // 120 units is the longest label that passes uncut. One more unit brings the ellipsis after
    // the first 120.
    const QString exact(120, QLatin1Char('a'));
    EXPECT_EQ(issueSemanticsLabel(exact), prefix + exact);
    EXPECT_EQ(issueSemanticsLabel(exact + QStringLiteral("b")), prefix + exact + QStringLiteral("…"));
    // An emoji at units 120 and 121 (counted from 1): the cut goes before it.
    const QString before(119, QLatin1Char('a'));
    const QString label = before + QStringLiteral("😀") + QStringLiteral("tail");
    // 119 letters and the emoji's first unit make 120, so a plain cut would leave half a surrogate
    // pair. The result is one unit shorter instead.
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
    // A badge without a face asks for no room in its layout.
    EXPECT_EQ(none.sizeHint(), QSize(0, 0));
    ModerationStatusBadge pending(ModerationStatus::pending);
    // Clicks on the badge go through to the widget beneath it.
    EXPECT_TRUE(pending.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(PendingIssueRow, OnlyALocatableRowIsAButton) {
    testing_support::ProgramWindow window{{400, 200}};
    int located = 0;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // The first callback tells whether the row can be located, the second does the locating.
    auto* locatable = new PendingIssueRow(QStringLiteral("题干为空"), [] { return true; }, [&] { ++located; });
    auto* fixed = new PendingIssueRow(QStringLiteral("答案缺失"), [] { return false; }, [&] { ++located; });
    column->addWidget(locatable);
    column->addWidget(fixed);
    window.host->setChild(page);
    // Runs the pending layout and show events, so the rows have their geometry before the click.
    QApplication::processEvents();
    EXPECT_EQ(locatable->accessibleName(), QStringLiteral("前往待补充位置，题干为空"));
    QTest::mouseClick(locatable, Qt::LeftButton);
    locatable->setFocus();
    QTest::keyClick(locatable, Qt::Key_Return);
    // One from the mouse and one from Return: the keyboard reaches the same action as a click.
    EXPECT_EQ(located, 2);
    EXPECT_FALSE(fixed->isLocatable());
    // Keeps a row that leads nowhere out of the Tab order.
    EXPECT_EQ(fixed->focusPolicy(), Qt::NoFocus);
}

TEST(HoverHighlightTile, TheTintFadesInOverItsDuration) {
    platform::async::VirtualClock clock;
    // Stands before the tile is made and is undone before the clock goes, since locals are
    // destroyed in reverse order.
    platform::async::ClockOverride over{clock};
    testing_support::ProgramWindow window{{300, 200}};
    auto* tile = new HoverHighlightTile(new platform::ui::Label(QStringLiteral("电磁感应")));
    window.host->setChild(tile);
    QEvent enter(QEvent::Enter);
    // The event is sent straight to the tile, so no real pointer is needed. The hover state flips
    // at once, while the tint still starts from 0.
    QApplication::sendEvent(tile, &enter);
    EXPECT_TRUE(tile->isHovered());
    EXPECT_EQ(tile->tintOpacity(), 0);
    clock.advance(std::chrono::milliseconds(140));
    EXPECT_DOUBLE_EQ(tile->tintOpacity(), HoverHighlightTile::kHoverOpacity);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    // Fading out takes the same 140 ms as fading in.
    clock.advance(std::chrono::milliseconds(140));
    EXPECT_EQ(tile->tintOpacity(), 0);
}

TEST(PresentationNodesEmbedShell, APayloadShowsItsNodeOrTheFallbackText) {
    testing_support::ProgramWindow window{{400, 200}};
    using K = protocol::models::ServerNodeKind;
    // Written in lower case, while the first payload has the same id in capitals. The id must be
    // lowered before both the lookup and the open callback, or that row would not be tappable.
    const QString known = QStringLiteral("0c8a1d2e-5f6b-4a7c-8d9e-0f1a2b3c4d5e");
    std::vector<QString> opened;
    const PresentedNodeLookup lookup = [&](const QString& id) -> std::optional<PresentedNode> {
        if (id == known) return PresentedNode{K::section};
        return std::nullopt;
    };
    auto open = [&](const QString& id) { opened.push_back(id); };
    // A missing or unknown id still gives a tile, only a disabled one, and a missing title reads
    // as 节点. An id of the wrong type, a payload that is no object and text that is no JSON give
    // the fallback label.
    const struct {
        const char* payload;
        bool fallback;
        const char* title;
        bool tappable;
    } cases[] = {
        {R"({"id": "0C8A1D2E-5F6B-4A7C-8D9E-0F1A2B3C4D5E", "title": "受力分析"})", false, "受力分析", true},
        {R"({"id": "ffffffff-0000-4000-8000-000000000000"})", false, "节点", false},
        {R"({"title": "无编号"})", false, "无编号", false},
        {R"({"id": 7, "title": "编号是数"})", true, "", false},
        {R"([1])", true, "", false},
        {"not json", true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        // The shell is built without a parent, so the test owns it and frees it after each row.
        std::unique_ptr<QWidget> shell(buildPresentationNodesEmbedShell(QString::fromUtf8(c.payload), lookup, open));
        EXPECT_EQ(shell->objectName(), QStringLiteral("presentation-nodes-embed-shell"));
        auto* tile = shell->findChild<NamedActionTile*>();
        if (c.fallback) {
            EXPECT_EQ(tile, nullptr);
            ASSERT_NE(shell->findChild<QLabel*>(), nullptr);
            EXPECT_EQ(shell->findChild<QLabel*>()->text(), QStringLiteral("[节点]"));
            continue;
        }
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->button()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(tile->button()->isEnabled(), c.tappable);
        // The kind comes from the lookup, so the chip is there just for the node that was found.
        EXPECT_EQ(tile->kindChip() != nullptr, c.tappable);
        if (c.tappable) {
            tile->button()->click();
            // The list is not cleared between rows. This holds while a single row is tappable; a
            // second one would add its id here.
            EXPECT_EQ(opened, (std::vector<QString>{known}));
        }
    }
}

TEST(SizedImageEmbedView, TheBoxFollowsTheHeldSizeAndTheState) {
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    SizedImageEmbedView none(std::nullopt, std::nullopt);
    // With no held size and no image, both sides fall back to 80.
    EXPECT_EQ(none.size(), QSizeF(80, 80));
    none.setImage(image);
    EXPECT_EQ(none.size(), QSizeF(200, 100));
    SizedImageEmbedView wide(300, std::nullopt);
    EXPECT_EQ(wide.size(), QSizeF(300, 80));
    wide.setImage(image);
    // The held width stays and the height follows the image's 2:1 shape: 300 × 100 / 200 = 150, in
    // place of the 80 used before loading.
    EXPECT_EQ(wide.size(), QSizeF(300, 150));
    SizedImageEmbedView boxed(100, 100);
    boxed.setImage(image);
    // The image is scaled by 0.5 to 100 × 50, and the 50 left over is split into 25 above and 25
    // below.
    EXPECT_EQ(boxed.imageRect(), QRectF(0, 25, 100, 50));  // contained
    // Replaces both sides: the held height of 100 is dropped, so the height follows from the image
    // again, 40 / 2 = 20.
    boxed.setSize(40, std::nullopt);
    EXPECT_EQ(boxed.size(), QSizeF(40, 20));
    SizedImageEmbedView broken(std::nullopt, 60);
    // A null image counts as a failed load. The held height of 60 stays, and the missing width
    // falls back to 80.
    broken.setImage(QImage());
    EXPECT_EQ(broken.state(), SizedImageEmbedView::State::failed);
    EXPECT_EQ(broken.size(), QSizeF(80, 60));
}

// Paints three image views side by side: loading, failed, loaded.
class ImageStates : public platform::ui::Themed<QWidget> {
public:
    ImageStates() {
        QImage image(120, 80, QImage::Format_ARGB32);
        image.fill(QColor(30, 136, 229));
        views_[2].setImage(image);
        views_[1].setFailed();
        // The views are painted, not child widgets, so no layout knows their height. 90 leaves
        // room for the tallest, which is 80.
        setMinimumHeight(90);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        qreal x = 0;
        for (const auto& view : views_) {
            view.paint(painter, QPointF(x, 0), theme());
            // Each view moves the next one by its own width and a gap of 12, so they start at 0,
            // 132 and 264.
            x += view.size().width() + 12;
        }
    }

private:
    // The third holds only its width; its height of 80 comes from the 120 × 80 image set in the
    // constructor.
    SizedImageEmbedView views_[3]{{120, 80}, {120, 80}, {120, std::nullopt}};
};

TEST(SmallViews, RenderTheSheet) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride over{clock};
    testing_support::ProgramWindow window{{460, 400}};
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(new PendingIssueRow(QStringLiteral("第 2 题的答案为空，请补充最终答案"), [] { return true; }, [] {}));
    column->addWidget(new PendingIssueRow(QStringLiteral("已删除的节点引用无法定位"), [] { return false; }, [] {}));
    auto* badges = new QHBoxLayout;
    badges->addWidget(new ModerationStatusBadge(ModerationStatus::pending));
    badges->addWidget(new ModerationStatusBadge(ModerationStatus::rejected));
    // Has no face and no size, so the sheet shows two badges.
    badges->addWidget(new ModerationStatusBadge(ModerationStatus::passed));
    badges->addStretch();
    column->addLayout(badges);
    auto* chips = new QHBoxLayout;
    chips->addWidget(new NamedActionTile(QStringLiteral("牛顿第二定律"), protocol::models::ServerNodeKind::problem, [] {}));
    // With no kind and an empty callback, the tile is drawn in its disabled form.
    chips->addWidget(new NamedActionTile(QStringLiteral("已删除的节点"), std::nullopt, {}));
    chips->addStretch();
    column->addLayout(chips);
    auto* tile = new HoverHighlightTile(new platform::ui::Label(QStringLiteral("  高中物理 · 力学专题（悬停）  ")));
    tile->setMinimumHeight(48);
    column->addWidget(tile);
    column->addWidget(new ImageStates);
    column->addStretch();
    window.host->setChild(page);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile, &enter);
    // Runs the fade to its end, so the picture shows the full tint and not a step that depends on
    // timing.
    clock.advance(std::chrono::milliseconds(140));
    window.render(QStringLiteral("small-views"));
}

}  // namespace
}  // namespace content::toolbar
