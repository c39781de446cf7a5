/*
 * Builds the cards of an author's data page: three summary figures, the access card with seat
 * counts, and a grid of the author's products. The constructors turn the models into texts and
 * child widgets once; none of the cards loads data or follows later changes. The access card may
 * start with a banner that opens the request management route, and a product card opens that
 * product's data route. Empty data ends in a short note in place of the list or grid.
 */
#include "commerce/analytics/views/seat_and_product_cards.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/dashboard_format.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "content/format/plain_text.h"
#include "content/toolbar/moderation_status_badge.h"
#include "learning/views/spectrum_card.h"
#include "learning/views/spectrum_cover_url.h"
#include "platform/ui/icons.h"
#include "platform/ui/interactive_region.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "platform/ui/toaster.h"

#include <QGridLayout>
#include <QPointer>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace commerce::analytics::views {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

AuthorDataSummaryCards::AuthorDataSummaryCards(
    const platform::state::AsyncValue<models::Ptr<models::SeatUsageStats>>& seats,
    const platform::state::AsyncValue<models::Ptr<models::ConsumptionOverview>>& consumption,
    const platform::state::AsyncValue<models::Ptr<models::StudentActivityOverview>>& activity, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The row decides between side by side and stacked by its width, with 720 as the limit. It is
    // also kept in row_ so that isOneLine() can ask for the result.
    auto* row = new WidthSwitchRow(720, 12);
    row_ = row;
    const auto number = [](std::int64_t value) { return QString::number(value); };
    // Each tile takes its text from its own async value, so one that is still loading or has
    // failed does not hold back the other two.
    tiles_ = {new SummaryTile(QStringLiteral("how_to_reg"), QStringLiteral("已开通学生"),
                              asyncValueText(seats, [&](const auto& v) { return number(v->activeSeats()); })),
              new SummaryTile(QStringLiteral("account_balance_wallet"), QStringLiteral("可用余额"),
                              asyncValueText(consumption, [&](const auto& v) { return number(v->currentBalance()); })),
              new SummaryTile(QStringLiteral("trending_up"), QStringLiteral("7天活跃"),
                              asyncValueText(activity, [&](const auto& v) { return number(v->activeStudentsLast7d()); }))};
    for (auto* tile : tiles_) row->addChild(tile);
    column->addWidget(row);
}

// The texts come in the order of the tiles: active seats, balance, then activity.
QStringList AuthorDataSummaryCards::valueTexts() const {
    QStringList texts;
    for (auto* tile : tiles_) texts << tile->valueText();
    return texts;
}

// The cast relies on the constructor having put a WidthSwitchRow into row_; a row of another type
// there would make it undefined behaviour.
bool AuthorDataSummaryCards::isOneLine() const { return static_cast<WidthSwitchRow*>(row_)->isSideBySide(); }

namespace {

// The primary banner that leads to the waiting requests.
class PendingRequestsBanner : public platform::ui::Themed<QWidget> {
public:
    explicit PendingRequestsBanner(std::int64_t count) {
        setObjectName(QStringLiteral("pending-requests-banner"));
        setCursor(Qt::PointingHandCursor);
        // The banner is a plain widget, which takes no focus by default; without this the key
        // handling below would never be reached.
        setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        icon_ = new platform::ui::IconView(QStringLiteral("mark_email_unread"), 22);
        row->addWidget(icon_);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        title_ = new Label(QStringLiteral("有 ") + QString::number(count) + QStringLiteral(" 条待审批访问申请"),
                           TextRole::bodyLarge, ColorRole::primaryForeground);
        title_->setWeight(600);
        line_ = new Label(QStringLiteral("点击前往处理"), TextRole::small, ColorRole::primaryForeground);
        column->addWidget(title_);
        column->addWidget(line_);
        row->addLayout(column, 1);
        chevron_ = new platform::ui::IconView(platform::ui::icons::chevronRight, 20);
        row->addWidget(chevron_);
        // Called last because it uses both icons, which must exist by then. The labels need no
        // such call, as they are given a colour role.
        themeChanged();
    }
    [[nodiscard]] QString titleText() const { return title_->text(); }

protected:
    void themeChanged() override {
        icon_->setColor(theme().colors.primaryForeground);
        chevron_->setColor(theme().colors.primaryForeground);
        // The background is painted from the theme, so a theme change needs a repaint besides the
        // new icon colours.
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, theme().colors.primary);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must fall inside the banner, so a press can be called off by moving away
        // before letting go.
        if (rect().contains(event->position().toPoint())) open();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Other keys go to the base class, which ignores them so that they can travel on to the
        // parent, for instance for scrolling.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) open();
        else QWidget::keyPressEvent(event);
    }

private:
    // The mouse and the keyboard both end here, so they cannot lead to different places.
    void open() { pushRoute(this, QStringLiteral("/access-request-management")); }

    platform::ui::IconView* icon_;
    platform::ui::IconView* chevron_;
    Label* title_;
    Label* line_;
};



}  // namespace

ReaderAccessCard::ReaderAccessCard(const models::SeatUsageStats& stats, QWidget* parent) : QWidget(parent) {
    auto* column = bareColumn(this, 12);
    // The banner exists only when requests are waiting; the stat row below shows the pending count
    // in either case, also when it is 0.
    if (stats.pendingRequests() > 0) {
        banner_ = new PendingRequestsBanner(stats.pendingRequests());
        column->addWidget(banner_);
    }
    column->addWidget(framed(equalStatRow({{QStringLiteral("总授权"), stats.totalSeatsGranted()},
                                       {QStringLiteral("已开通学生"), stats.activeSeats()},
                                       {QStringLiteral("待审批"), stats.pendingRequests()}})));
    // The totals above stay visible even when there is no breakdown by spectrum.
    if (stats.perSpectrumSeats().empty()) {
        column->addWidget(emptyNote(QStringLiteral("暂无读者访问数据")));
        return;
    }
    auto* group = new platform::ui::TileGroup;
    for (const auto& seat : stats.perSpectrumSeats()) {
        // With 3 active and 1 revoked seats the second line reads "有效 3 · 已撤销 1".
        auto* tile = new platform::ui::ListTile(seat->spectrumName(), QStringLiteral("有效 ") + QString::number(seat->activeSeats()) +
                                                                          QStringLiteral(" · 已撤销 ") +
                                                                          QString::number(seat->revokedSeats()));
        tile->titleLabel()->setMaxLines(1);
        tile->setLeading(new platform::ui::IconView(QStringLiteral("menu_book"), 20));
        group->addCustomTile(tile);
    }
    column->addWidget(group);
}

AuthorProductsCard::AuthorProductsCard(platform::state::Container& container, const ProductList& products,
                                       QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 12);
    auto* title = heading(QStringLiteral("题谱数据"));
    title->setWeight(700);
    column->addWidget(title);
    if (products.empty()) {
        column->addWidget(emptyNote(QStringLiteral("暂无题谱数据")));
        return;
    }
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    // Two equal columns, also for a single card.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The cards' actions run long after the constructor, so they hold a guarded pointer that turns
    // null when this widget is deleted.
    QPointer<AuthorProductsCard> self(this);
    int index = 0;
    for (const auto& product : products) {
        QWidget* cell = nullptr;
        // Both values are dereferenced in the other branch, so a product lacking either one gets a
        // placeholder card here. Pressing it shows a toast instead of opening a route.
        if (!product->spectrum() || !product->id()) {
            // A product the server sent without its spectrum is no error.
            const QString name = product->name().isEmpty() ? QStringLiteral("题谱数据暂不可用") : product->name();
            cell = new learning::views::SpectrumCard(learning::views::SpectrumCardContent{.name = name}, [self] {
                if (!self) return;
                // There may be no toaster to be found from this widget, and the press then does
                // nothing.
                if (auto* toaster = platform::ui::Toaster::of(self))
                    toaster->show({.title = QStringLiteral("题谱数据暂不可用"), .anchor = self.data()});
            });
        } else {
            const auto& spectrum = *product->spectrum();
            // An id of 42 gives "/data/author/42". The path is copied into the action because the
            // loop variable is gone by the time of the press.
            const QString path = QStringLiteral("/data/author/") + QString::number(*product->id());
            auto* card = spectrumCardOf(container, spectrum, [self, path] {
                if (self) pushRoute(self, path);
            });
            // The moderation badge sits over the card's upper right corner.
            auto* stack = new QWidget;
            // The card and the corner share cell 0, 0 of this inner grid, which makes them
            // overlap; the alignment then moves the corner to the upper right.
            auto* layers = new QGridLayout(stack);
            layers->setContentsMargins(0, 0, 0, 0);
            layers->addWidget(card, 0, 0);
            auto* corner = new QWidget;
            auto* inset = new QHBoxLayout(corner);
            inset->setContentsMargins(0, 8, 8, 0);
            inset->addWidget(new content::toolbar::ModerationStatusBadge(product->moderationStatus()));
            // The badge would otherwise take the clicks that fall on it, and that part of the card
            // could not be pressed.
            corner->setAttribute(Qt::WA_TransparentForMouseEvents);
            layers->addWidget(corner, 0, 0, Qt::AlignTop | Qt::AlignRight);
            // Siblings in one cell overlap in stacking order, so the corner is put on top of the
            // card.
            corner->raise();
            cell = stack;
        }
        // Fills the grid row by row: index 3 lands in row 1, column 1, and index 4 starts row 2.
        // Placeholder cards take a cell too, so the products keep their order without holes.
        grid->addWidget(cell, index / 2, index % 2);
        ++index;
    }
    column->addLayout(grid);
}

}  // namespace commerce::analytics::views
