#include "commerce/balance/views/balance_transaction_page.h"

#include "app/dialogs/report_error.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "app/dialogs/page_context.h"
#include "app/dialogs/show_app_dialog.h"
#include "commerce/balance/author_balance.h"
#include "commerce/balance/transactions_csv_export.h"
#include "commerce/balance/views/busy_button.h"
#include "commerce/balance/views/published_spectrum_names.h"
#include "commerce/balance/views/recharge_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"

#include <QHBoxLayout>
#include <QMouseEvent>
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
// labels give way freely, for eliding). A press tells the page, which
// toggles the row in selection mode.
class TransactionRow : public QWidget {
public:
    explicit TransactionRow(std::function<void()> pressed) : pressed_(std::move(pressed)) {}
    [[nodiscard]] QSize minimumSizeHint() const override { return {QWidget::minimumSizeHint().width(), sizeHint().height()}; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && pressed_) pressed_();
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> pressed_;
};

// One transaction: the check box of selection mode, its label, its lines,
// and the signed amount.
QWidget* transactionRow(const models::BalanceTransaction& transaction, const std::map<std::int64_t, QString>& names,
                        ui::Checkbox* check, std::function<void()> pressed) {
    auto* row = new TransactionRow(std::move(pressed));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    check->setParent(row);
    check->hide();
    layout->addWidget(check, 0, Qt::AlignVCenter);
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
    header_ = new ui::PageHeader(QStringLiteral("交易记录"));
    back_ = new app::shared_views::AppBackButton;
    header_->addLeading(back_);
    cancelSelection_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::ghost);
    cancelSelection_->setObjectName(QStringLiteral("balance_tx_cancel_selection"));
    cancelSelection_->hide();
    header_->addLeading(cancelSelection_);
    export_ = new ui::Button(QStringLiteral("导出"), ui::ButtonVariant::ghost);
    export_->setObjectName(QStringLiteral("balance_tx_export"));
    header_->addTrailing(export_);
    selectAll_ = new ui::Button(QStringLiteral("全选"), ui::ButtonVariant::ghost);
    selectAll_->setObjectName(QStringLiteral("balance_tx_select_all"));
    selectAll_->hide();
    header_->addTrailing(selectAll_);
    scaffold->setHeader(header_);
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

    // Under the list in selection mode: the count and the two buttons.
    selectionBar_ = new QWidget;
    selectionBar_->setObjectName(QStringLiteral("balance_tx_selection_bar"));
    auto* bar = new QHBoxLayout(selectionBar_);
    bar->setContentsMargins(0, 8, 0, 0);
    selectedCount_ = new ui::Label(QString(), ui::TextRole::bodyMedium);
    selectedCount_->setObjectName(QStringLiteral("balance_tx_selected_count"));
    bar->addWidget(selectedCount_, 1);
    barCancel_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
    barCancel_->setObjectName(QStringLiteral("balance_tx_bar_cancel"));
    bar->addWidget(barCancel_);
    exportCsv_ = new BusyButton(QStringLiteral("导出 CSV"), ui::ButtonVariant::primary);
    exportCsv_->setObjectName(QStringLiteral("balance_tx_export_csv"));
    bar->addWidget(exportCsv_);
    selectionBar_->hide();
    column->addWidget(selectionBar_);
    scaffold->setContent(content);
    outer->addWidget(scaffold);

    connect(export_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(askHowToExport(), QStringLiteral("BalanceTransactionPage.export")); });
    connect(cancelSelection_, &QAbstractButton::clicked, this, [this] { leaveSelectionMode(); });
    connect(barCancel_, &QAbstractButton::clicked, this, [this] { leaveSelectionMode(); });
    connect(selectAll_, &QAbstractButton::clicked, this, [this] { toggleAll(); });
    connect(exportCsv_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(exportSelected(), QStringLiteral("BalanceTransactionPage.exportSelected"));
    });

    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { scrolled(); });
    consumption_ = container_.listen(authorConsumptionProvider, [this](const auto&) { showFeeText(); });
    products_ = followPublishedSpectrumNames(container_, names_);
    showFeeText();
    showSelection();
    platform::async::startDetached(loadNextPage(), QStringLiteral("BalanceTransactionPage._loadNextPage"));
}

QCoro::Task<> BalanceTransactionPage::askHowToExport() {
    enum Choice { pick = 1, all = 2 };
    const QPointer<BalanceTransactionPage> self(this);
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [] {
            auto* dialog = new ui::Dialog(QStringLiteral("导出交易记录"), QStringLiteral("请选择导出方式"));
            dialog->setObjectName(QStringLiteral("balance_tx_export_dialog"));
            dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline, 0);
            dialog->addCloseAction(QStringLiteral("全量导出"), ui::ButtonVariant::secondary, int(all));
            dialog->addCloseAction(QStringLiteral("选择记录导出"), ui::ButtonVariant::primary, int(pick));
            return dialog;
        },
        this);
    if (!self) co_return;
    if (answer.toInt() == pick) enterSelectionMode();
    if (answer.toInt() == all) app::dialogs::WidgetPageContext(this).push(QStringLiteral("/balance-transaction-export"));
}

void BalanceTransactionPage::enterSelectionMode() {
    selecting_ = true;
    selected_.clear();
    showSelection();
}

void BalanceTransactionPage::leaveSelectionMode() {
    if (exporting_) return;
    selecting_ = false;
    selected_.clear();
    showSelection();
}

void BalanceTransactionPage::toggleRow(int index) {
    if (!selecting_ || index < 0 || index >= int(shownRows_.size())) return;
    const auto key = shownRows_[std::size_t(index)].key;
    if (!selected_.erase(key)) selected_.insert(key);
    showSelection();
}

void BalanceTransactionPage::toggleAll() {
    if (!selecting_) return;
    if (!shownRows_.empty() && selected_.size() == shownRows_.size()) {
        selected_.clear();
    } else {
        for (const auto& row : shownRows_) selected_.insert(row.key);
    }
    showSelection();
}

QCoro::Task<> BalanceTransactionPage::exportSelected() {
    if (exporting_) co_return;
    if (selected_.empty()) {
        app::dialogs::WidgetPageContext(this).toast(QStringLiteral("请选择要导出的记录"));
        co_return;
    }
    std::vector<models::Ptr<models::BalanceTransaction>> picked;
    const auto& all = pager_->transactions();
    for (std::size_t i = 0; i < shownRows_.size() && i < all.size(); ++i)
        if (selected_.count(shownRows_[i].key)) picked.push_back(all[i]);
    const QPointer<BalanceTransactionPage> self(this);
    exporting_ = true;
    showSelection();
    const bool written = co_await exportTransactionsCsv(this, QStringLiteral("交易记录"), std::move(picked), names_);
    if (!self) co_return;
    exporting_ = false;
    if (written) {
        leaveSelectionMode();
    } else {
        showSelection();
    }
}

void BalanceTransactionPage::showSelection() {
    const std::size_t count = selected_.size();
    header_->setTitle(!selecting_     ? QStringLiteral("交易记录")
                      : count == 0 ? QStringLiteral("选择记录")
                                   : QStringLiteral("选择记录（%1）").arg(count));
    back_->setVisible(!selecting_);
    cancelSelection_->setVisible(selecting_);
    export_->setVisible(!selecting_);
    export_->setEnabled(pager_->loadedOnce());
    selectAll_->setVisible(selecting_);
    const bool everyRow = !shownRows_.empty() && count == shownRows_.size();
    selectAll_->setText(everyRow ? QStringLiteral("取消全选") : QStringLiteral("全选"));
    selectAll_->setEnabled(!shownRows_.empty());
    for (const auto& row : shownRows_) {
        row.check->setVisible(selecting_);
        row.check->setChecked(selected_.count(row.key) > 0);
    }
    selectionBar_->setVisible(selecting_);
    selectedCount_->setText(QStringLiteral("已选 %1 条").arg(count));
    barCancel_->setEnabled(!exporting_);
    exportCsv_->setBusy(exporting_);
    exportCsv_->setEnabled(!exporting_ && count > 0);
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
        const int index = int(i);
        auto* check = new ui::Checkbox;
        connect(check, &QAbstractButton::clicked, this, [this, index] { toggleRow(index); });
        auto* row = transactionRow(*all[i], names_, check, [this, index] { toggleRow(index); });
        rows_->insertWidget(at + int(i - from), row);
        row->show();
        shownRows_.push_back({row, check, transactionSelectionKey(*all[i], index)});
    }
    showSelection();
    // The area does not grow its widget with the rows by itself.
    rows_->invalidate();
    scroll_->widget()->setMinimumHeight(rows_->minimumSize().height());
}

}  // namespace commerce::balance
