#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>


// What the publish dialog shows before a publication: the counts, and the
// nodes whose structure is incomplete (warnings only; they do not block).
namespace spectrum_editor::views::library {

class BatchedRows;

// "节点数量" and "题目数量" with the texts the dialog prepares ("加载中...",
// "—" or the numbers).
class PublishSummaryCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    PublishSummaryCard(const QString& nodeCount, const QString& problemCount, QWidget* parent = nullptr);
};

// One incomplete node: its title as plain text and its warning messages,
// already prefixed with their problem numbers by the validation.
struct IncompleteNodeEntry {
    QString title;
    QStringList messages;
};

// "存在 N 个结构不完整的节点" over a 120-high list of the entries, whose rows
// are built as the list scrolls.
class IncompleteNodesNotice : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit IncompleteNodesNotice(std::vector<IncompleteNodeEntry> entries, QWidget* parent = nullptr);
    [[nodiscard]] int builtRowCount() const;
    static constexpr int kBatch = 20;

private:
    std::vector<IncompleteNodeEntry> entries_;
    BatchedRows* rows_;
};

[[nodiscard]] QString incompleteNodesHeader(int count);

}  // namespace spectrum_editor::views::library
