#pragma once

#include "protocol/models/records.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace platform::ui {
class Checkbox;
}

namespace commerce::balance {

class BlockStackLayout;

// The rows of the transaction list. Each appended page of rows is one block
// of its own, so that appending lays out the new block and moves nothing
// already shown: the list's own layout holds a block per page, not a row per
// transaction, and no loaded row is built or checked again.
class TransactionRowList : public QWidget {
public:
    // Called with a row's index when the row or its check box is pressed.
    explicit TransactionRowList(std::function<void(int)> pressed, QWidget* parent = nullptr);

    // Builds the rows of all[from…] as one block, their check boxes shown
    // and ticked as the selection says.
    void append(const std::vector<protocol::models::Ptr<protocol::models::BalanceTransaction>>& all, std::size_t from,
                const std::map<std::int64_t, QString>& names, bool selecting, const std::set<std::int64_t>& selected);
    // Shows (or hides) every row's check box, ticked as the selection says.
    void showChecks(bool selecting, const std::set<std::int64_t>& selected);

    [[nodiscard]] std::size_t size() const { return rows_.size(); }
    [[nodiscard]] std::int64_t keyAt(std::size_t index) const { return rows_[index].key; }

private:
    struct Row {
        platform::ui::Checkbox* check = nullptr;
        std::int64_t key = 0;
    };

    std::function<void(int)> pressed_;
    BlockStackLayout* blocks_;
    std::vector<Row> rows_;
};

}  // namespace commerce::balance
