/*
 * Shows a list of titled rows that the user reorders, then hands the resulting ids to the opener's
 * coroutine. rows_ holds the order; moveRow changes it and rebuildRows makes the row widgets anew
 * from it, while showState brings the message, the save button and the list in line with
 * errorText_ and saving_. A save locks the sheet until the answer arrives, then closes the modal
 * with the answer's value or unlocks it with a message. Code that changes errorText_ or saving_
 * has to call showState afterwards, or the old state stays on screen.
 */
#include "library/pages/order_manage_sheet.h"

#include "platform/async/unawaited.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/reorderable_list.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace library::pages {

namespace ui = platform::ui;

namespace {

// A bordered panel with radius 14 around a row's tile.
class OrderRowPanel : public ui::Themed<QWidget> {
public:
    // The layout makes the tile a child of the panel, so it is deleted with the panel and can be
    // found from it with findChild, as moveRow does.
    explicit OrderRowPanel(QWidget* tile) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->addWidget(tile);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme().colors.border, theme().metrics.borderWidth));
        painter.setBrush(theme().colors.card);
        // A stroke is centred on its path, so the half-pixel inset keeps a one-pixel border inside
        // the widget instead of cutting off its outer half.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

}  // namespace

OrderManageSheet::OrderManageSheet(QString description, std::vector<OrderSheetRow> rows, Save save, QWidget* parent)
    : Themed<QWidget>(parent), rows_(std::move(rows)), save_(std::move(save)) {
    setObjectName(QStringLiteral("order-manage-sheet"));
    setMinimumHeight(240);
    setMaximumHeight(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(0);

    // 1. The header.
    auto* header = new QHBoxLayout;
    header->addWidget(new ui::Label(QStringLiteral("管理顺序"), ui::TextRole::titleMedium));
    header->addStretch(1);
    close_ = ui::Button::iconButton(ui::icons::close);
    close_->setObjectName(QStringLiteral("order-sheet-close"));
    close_->setAccessibleName(QStringLiteral("关闭"));
    connect(close_, &QAbstractButton::clicked, this, [this] {
        if (!saving_) ui::closeModalOf(this);
    });
    header->addWidget(close_);
    column->addLayout(header);

    // 2. The description.
    column->addSpacing(8);
    auto* about = new ui::Label(description, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    about->setWordWrap(true);
    column->addWidget(about);

    // 3. The list, taking the height that is left.
    column->addSpacing(12);
    list_ = new ui::ReorderableList;
    list_->setObjectName(QStringLiteral("order-sheet-list"));
    connect(list_, &ui::ReorderableList::moveRequested, this, &OrderManageSheet::moveRow);
    auto* scroll = new ui::ScrollArea;
    scroll->setWidget(list_);
    // With stretch 1 the list gives way first: between the 240 and 520 height limits the other
    // parts keep their size and the rows scroll.
    column->addWidget(scroll, 1);

    // 4. The message of a failed save.
    error_ = new ui::Label(QString(), ui::TextRole::bodySmall, ui::ColorRole::destructive);
    error_->setObjectName(QStringLiteral("order-sheet-error"));
    // The message comes from the opener's outcome, so it is shown literally and markup in it is
    // not interpreted.
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setContentsMargins(0, 8, 0, 0);
    column->addWidget(error_);

    // 5. Cancel and save, equally wide.
    column->addSpacing(12);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    cancel_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
    cancel_->setObjectName(QStringLiteral("order-sheet-cancel"));
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (!saving_) ui::closeModalOf(this);
    });
    // The text is left empty here because showState chooses it from saving_ at the end of the
    // constructor.
    confirm_ = new ui::Button(QString());
    confirm_->setObjectName(QStringLiteral("order-sheet-save"));
    connect(confirm_, &QAbstractButton::clicked, this, &OrderManageSheet::startSave);
    for (auto* button : {cancel_, confirm_}) button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    actions->addWidget(cancel_, 1);
    actions->addWidget(confirm_, 1);
    column->addLayout(actions);

    rebuildRows();
    // Needed once at the start too: it hides the still empty error label and gives the save button
    // its text.
    showState();
}

// Builds the widgets of one row. position is the zero-based index in rows_, shown from 1, so index
// 0 reads "1"; it is baked into the label, which is why a move needs new views.
QWidget* OrderManageSheet::rowView(const OrderSheetRow& row, int position) const {
    auto* tile = new ui::ListTile(row.title.isEmpty() ? QStringLiteral("未命名题谱") : row.title);
    tile->titleLabel()->setTextFormat(Qt::PlainText);
    // The tile must accept focus, since moveRow puts the focus back on it after a rebuild.
    tile->setFocusPolicy(Qt::StrongFocus);
    auto* number = new ui::Label(QString::number(position + 1), ui::TextRole::titleMedium, ui::ColorRole::mutedForeground);
    number->setObjectName(QStringLiteral("order-sheet-position"));
    number->setMinimumWidth(24);
    number->setAlignment(Qt::AlignCenter);
    tile->setLeading(number);
    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(8);
    if (row.current) {
        auto* subtitle = new ui::Label(QStringLiteral("当前正在浏览"), ui::TextRole::bodySmall, ui::ColorRole::primary);
        tile->setSubtitleWidget(subtitle);
        trailingRow->addWidget(new ui::Badge(QStringLiteral("当前")));
    }
    trailingRow->addWidget(ui::ReorderableList::dragHandle());
    tile->setTrailing(trailing);
    auto* panel = new OrderRowPanel(tile);
    panel->setObjectName(QStringLiteral("order-sheet-row-") + row.key);
    return panel;
}

// Makes a view for each row in the order of rows_, so the list's indices and the shown numbers
// agree with the vector.
void OrderManageSheet::rebuildRows() {
    std::vector<QWidget*> views;
    views.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) views.push_back(rowView(rows_[i], int(i)));
    list_->setRows(std::move(views));
}

void OrderManageSheet::showState() {
    error_->setText(errorText_);
    error_->setVisible(!errorText_.isEmpty());
    confirm_->setText(saving_ ? QStringLiteral("保存中...") : QStringLiteral("保存顺序"));
    list_->setMovesEnabled(!saving_);
}

// A move out of range or during a save is dropped without a message. to may equal the row count,
// which means behind the last row.
void OrderManageSheet::moveRow(int from, int to) {
    if (saving_ || from < 0 || from >= int(rows_.size()) || to < 0 || to > int(rows_.size())) return;
    // Taking the row out shifts the later ones up by one, so a downward move lands one lower. With
    // A B C D, from 0 to 3 gives target 2 and B C A D; from 3 to 1 keeps target 1 and gives A D B
    // C.
    const int target = from < to ? to - 1 : to;
    // A message from an earlier failed save goes away as soon as the order changes.
    errorText_.clear();
    auto row = std::move(rows_[std::size_t(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + target, std::move(row));
    // The positions are renumbered, and the focus stays on the moved row.
    rebuildRows();
    list_->rowAt(target)->findChild<ui::ListTile*>()->setFocus(Qt::OtherFocusReason);
    showState();
}

// save() sets saving_ before its first wait, so a second click finds the flag set and starts
// nothing.
void OrderManageSheet::startSave() {
    if (saving_) return;
    platform::async::startDetached(save(), QStringLiteral("order sheet save"));
}

QCoro::Task<> OrderManageSheet::save() {
    // 1-2.
    saving_ = true;
    errorText_.clear();
    showState();
    // Rows without an id are skipped and the others keep their order: ids 5, none, 7 are sent as
    // 5, 7.
    std::vector<std::int64_t> ids;
    for (const auto& row : rows_)
        if (row.sentId) ids.push_back(*row.sentId);
    // The sheet can be destroyed while the save is awaited, so self has to be tested before any
    // member is touched again.
    QPointer<OrderManageSheet> self(this);
    std::optional<OrderSheetSaveOutcome> outcome;
    try {
        // An exception leaves outcome empty, which ends below like a refusal without a message:
        // the sheet stays open with the standard text.
        outcome = co_await save_(std::move(ids));
    } catch (...) {
    }
    // 3.
    if (!self) co_return;
    // 4.
    if (outcome && outcome->closes) {
        // saving_ stays set on this path, so the closing sheet accepts no further move, cancel or
        // save.
        ui::closeModalOf(this, outcome->value);
        co_return;
    }
    // 5-6.
    saving_ = false;
    errorText_ = outcome && !outcome->message.isEmpty() ? outcome->message : QString::fromUtf8(kOrderSaveFailedText);
    showState();
}

}  // namespace library::pages
