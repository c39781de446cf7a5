#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {
class Button;
class Label;
class ReorderableList;
}  // namespace platform::ui

namespace library::pages {

// One row of an order sheet.
struct OrderSheetRow {
    QString key;                        // the row's identity in the list
    std::optional<std::int64_t> sentId;  // what the save receives; none: shown, never sent
    QString title;
    bool current = false;               // "当前正在浏览"
};

// What a save answered: close the sheet with `value`, or stay open with the
// message (none: the standard one).
struct OrderSheetSaveOutcome {
    bool closes = false;
    QVariant value;
    QString message;
};

// The body of both "管理顺序" sheets: the rows copied once, moved by drag or
// keyboard, and saved through the opener's action. While a save runs,
// closing, cancelling and moving do nothing; a failed save keeps the sheet
// open with its message.
class OrderManageSheet : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<OrderSheetSaveOutcome>(std::vector<std::int64_t>)>;

    OrderManageSheet(QString description, std::vector<OrderSheetRow> rows, Save save, QWidget* parent = nullptr);

    // The list's (from, to), `to` counted before the row is taken out.
    void moveRow(int from, int to);
    void startSave();

    [[nodiscard]] const std::vector<OrderSheetRow>& rows() const { return rows_; }
    [[nodiscard]] bool isSaving() const { return saving_; }
    [[nodiscard]] const QString& errorText() const { return errorText_; }
    [[nodiscard]] platform::ui::ReorderableList* list() const { return list_; }

private:
    QCoro::Task<> save();
    void rebuildRows();
    void showState();
    QWidget* rowView(const OrderSheetRow& row, int position) const;

    std::vector<OrderSheetRow> rows_;
    Save save_;
    bool saving_ = false;
    QString errorText_;
    platform::ui::ReorderableList* list_;
    platform::ui::Label* error_;
    platform::ui::Button* close_;
    platform::ui::Button* cancel_;
    platform::ui::Button* confirm_;
};

inline constexpr auto kOrderSaveFailedText = "顺序保存失败，请稍后重试";

}  // namespace library::pages
