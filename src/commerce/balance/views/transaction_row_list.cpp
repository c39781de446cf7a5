#include "commerce/balance/views/transaction_row_list.h"

#include "commerce/balance/balance_transactions.h"
#include "commerce/balance/views/block_stack_layout.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace commerce::balance {

namespace ui = platform::ui;
namespace models = protocol::models;

namespace {

// A row that the list may not squeeze below what its lines need (the kit's
// labels give way freely, for eliding). A press tells the page, which
// toggles the row in selection mode.
class TransactionRow : public QWidget {
public:
    TransactionRow(std::function<void()> pressed, QWidget* parent) : QWidget(parent), pressed_(std::move(pressed)) {}
    [[nodiscard]] QSize minimumSizeHint() const override { return {QWidget::minimumSizeHint().width(), sizeHint().height()}; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && pressed_) pressed_();
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> pressed_;
};

// One transaction at the end of `column`: the check box of selection mode (hidden
// unless `selecting`), its label, its lines, and the signed amount. Every
// widget is made under its parent: one made without a parent waits in the
// event queue to be polished as a window.
ui::Checkbox* addTransactionRow(QVBoxLayout* column, const models::BalanceTransaction& transaction,
                                const std::map<std::int64_t, QString>& names, bool selecting,
                                std::function<void()> pressed) {
    auto* row = new TransactionRow(std::move(pressed), column->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    auto* check = new ui::Checkbox(QString(), row);
    check->setVisible(selecting);
    layout->addWidget(check, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ui::Label(transactionTypeLabel(transaction.transactionType()), ui::TextRole::bodyMedium,
                                   ui::ColorRole::foreground, row));
    auto* subtitle = new ui::Label(transactionSubtitle(transaction, names), ui::TextRole::bodySmall,
                                   ui::ColorRole::mutedForeground, row);
    subtitle->setTextFormat(Qt::PlainText);
    // Its lines are its own: a wrapped label would let the list squeeze it.
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    auto* amount = new ui::Label(transactionAmountText(transaction.amount()), ui::TextRole::titleMedium,
                                 transaction.amount() < 0 ? ui::ColorRole::destructive : ui::ColorRole::primary, row);
    amount->setWeight(QFont::Bold);
    layout->addWidget(amount, 0, Qt::AlignVCenter);
    column->addWidget(row);
    return check;
}

}  // namespace

TransactionRowList::TransactionRowList(std::function<void(int)> pressed, QWidget* parent)
    : QWidget(parent), pressed_(std::move(pressed)) {
    blocks_ = new BlockStackLayout(this);
}

void TransactionRowList::append(const std::vector<models::Ptr<models::BalanceTransaction>>& all, std::size_t from,
                                const std::map<std::int64_t, QString>& names, bool selecting,
                                const std::set<std::int64_t>& selected) {
    if (from >= all.size()) return;
    // Built hidden under the list, so that adding it reparents nothing.
    auto* block = new QWidget(this);
    block->hide();
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t i = from; i < all.size(); ++i) {
        const int index = int(rows_.size());
        auto* check = addTransactionRow(column, *all[i], names, selecting, [this, index] { pressed_(index); });
        connect(check, &QAbstractButton::clicked, this, [this, index] { pressed_(index); });
        const auto key = transactionSelectionKey(*all[i], int(i));
        check->setChecked(selected.count(key) > 0);
        rows_.push_back({check, key});
    }
    blocks_->addWidget(block);
    block->show();
}

void TransactionRowList::showChecks(bool selecting, const std::set<std::int64_t>& selected) {
    for (const auto& row : rows_) {
        row.check->setVisible(selecting);
        row.check->setChecked(selected.count(row.key) > 0);
    }
}

}  // namespace commerce::balance
