#include "commerce/balance/views/balance_transaction_page.h"

#include "app/dialogs/report_error.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "commerce/balance/author_balance.h"
#include "commerce/balance/views/recharge_dialog.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace commerce::balance {

namespace ui = platform::ui;

QString transactionFeeCardText(std::optional<std::pair<std::int64_t, std::int64_t>> usedAndLimit) {
    const QString fees = QStringLiteral("制作费按最终定价收取：节点 1 额度或积分/个、题目 0.5 额度或积分/个（按本次新增总量向上取整）。"
                                        "每月免费用量 100，可用于同步制作费与媒体上传费；AI 建谱费不占用该用量。"
                                        "超出部分按定价从余额扣除（额度或积分）。");
    const QString used = usedAndLimit ? QStringLiteral("本月免费用量：已用 %1 / %2。").arg(usedAndLimit->first).arg(usedAndLimit->second)
                                      : QString();
    return used + fees + u'\n' + QString::fromUtf8(kBalanceKindsNote);
}

namespace {

// A row that the list may not squeeze below what its lines need (the kit's
// labels give way freely, for eliding).
class TransactionRow : public QWidget {
public:
    [[nodiscard]] QSize minimumSizeHint() const override { return {QWidget::minimumSizeHint().width(), sizeHint().height()}; }
};

// One transaction: its label, its lines, and the signed amount.
QWidget* transactionRow(const models::BalanceTransaction& transaction, const std::map<std::int64_t, QString>& names) {
    auto* row = new TransactionRow;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ui::Label(transactionTypeLabel(transaction.transactionType()), ui::TextRole::bodyMedium));
    auto* subtitle = new ui::Label(transactionSubtitle(transaction, names), ui::TextRole::bodySmall);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setColorRole(ui::ColorRole::mutedForeground);
    // Its lines are its own: a wrapped label would let the list squeeze it.
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    auto* amount = new ui::Label(transactionAmountText(transaction.amount()), ui::TextRole::titleMedium);
    amount->setWeight(QFont::Bold);
    amount->setColorRole(transaction.amount() < 0 ? ui::ColorRole::destructive : ui::ColorRole::primary);
    layout->addWidget(amount, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

BalanceTransactionPage::BalanceTransactionPage(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    setObjectName(QStringLiteral("balance_transaction_page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new ui::PageScaffold;
    auto* header = new ui::PageHeader(QStringLiteral("交易记录"));
    header->addLeading(new app::shared_views::AppBackButton);
    scaffold->setHeader(header);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    auto* card = new ui::Card;
    card->setTitle(QStringLiteral("制作费与免费用量"));
    feeText_ = new ui::Label(QString(), ui::TextRole::bodySmall);
    feeText_->setObjectName(QStringLiteral("balance_tx_fee_text"));
    feeText_->setWordWrap(true);
    feeText_->setTextFormat(Qt::PlainText);
    card->setContent(feeText_);
    column->addWidget(card);

    auto* listBody = new QWidget;
    rows_ = new QVBoxLayout(listBody);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    initialSkeleton_ = new app::shared_views::SkeletonRows(QStringLiteral("balance-tx-initial-skeleton"),
                                                           QStringLiteral("balance-tx-initial-skeleton-tile-"), 7, 12);
    rows_->addWidget(initialSkeleton_);
    moreSkeleton_ = new app::shared_views::SkeletonRows(QStringLiteral("balance-tx-load-more-skeleton"),
                                                        QStringLiteral("balance-tx-load-more-skeleton-tile-"), 1, 0);
    moreSkeleton_->setObjectName(QStringLiteral("balance-tx-load-more-skeleton"));
    moreSkeleton_->hide();
    rows_->addWidget(moreSkeleton_);
    rows_->addStretch(1);
    scroll_ = new ui::ScrollArea;
    scroll_->setObjectName(QStringLiteral("balance_tx_list"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(listBody);
    column->addWidget(scroll_, 1);
    scaffold->setContent(content);
    outer->addWidget(scaffold);

    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { scrolled(); });
    consumption_ = container_.listen(authorConsumptionProvider, [this](const auto&) { showFeeText(); });
    products_ = container_.listen(library::state::productionSpectrumsProvider, [this](const auto& products) {
        if (const auto* value = products.valueOrNull()) names_ = spectrumNamesById(value->spectrumProds);
    });
    if (const auto* value = container_.read(library::state::productionSpectrumsProvider).valueOrNull())
        names_ = spectrumNamesById(value->spectrumProds);
    showFeeText();
    platform::async::startDetached(loadNextPage(), QStringLiteral("BalanceTransactionPage._loadNextPage"));
}

void BalanceTransactionPage::showFeeText() {
    const auto overview = container_.read(authorConsumptionProvider);
    std::optional<std::pair<std::int64_t, std::int64_t>> used;
    if (const auto* value = overview.valueOrNull(); value && *value)
        used = std::make_pair((*value)->monthlyFreePoolUsed(), (*value)->monthlyFreePoolLimit());
    feeText_->setText(transactionFeeCardText(used));
}

void BalanceTransactionPage::showLoading() {
    initialSkeleton_->setVisible(!pager_->loadedOnce() && pager_->transactions().empty());
    moreSkeleton_->setVisible(pager_->isLoading() && !pager_->transactions().empty());
}

void BalanceTransactionPage::scrolled() {
    const auto* bar = scroll_->verticalScrollBar();
    if (pager_->isLoading() || !pager_->hasMore() || !pager_->loadedOnce()) return;
    if (bar->value() >= bar->maximum() - kLoadMoreSlack)
        platform::async::startDetached(loadNextPage(), QStringLiteral("BalanceTransactionPage._loadNextPage"));
}

QCoro::Task<> BalanceTransactionPage::loadNextPage() {
    const QPointer<BalanceTransactionPage> self(this);
    const auto pager = pager_;
    if (pager->isLoading() || !pager->hasMore()) co_return;
    auto* client = container_.read(app::state::clientProvider);
    const std::size_t before = pager->transactions().size();
    auto load = pager->loadNextPage(*client);
    showLoading();
    try {
        co_await std::move(load);
    } catch (...) {
        if (self)
            app::dialogs::reportError(std::current_exception(), QStringLiteral("BalanceTransactionPage._loadNextPage"),
                                      app::dialogs::ErrorDisplayMode::toast, this);
    }
    if (!self) co_return;
    showLoading();
    appendRows(before);
}

void BalanceTransactionPage::appendRows(std::size_t from) {
    const auto& all = pager_->transactions();
    // Only the new rows are built, in front of the load-more placeholder.
    const int at = rows_->indexOf(moreSkeleton_);
    for (std::size_t i = from; i < all.size(); ++i) {
        auto* row = transactionRow(*all[i], names_);
        rows_->insertWidget(at + int(i - from), row);
        row->show();
    }
    // The area does not grow its widget with the rows by itself.
    rows_->invalidate();
    scroll_->widget()->setMinimumHeight(rows_->minimumSize().height());
}

}  // namespace commerce::balance
