#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/views/workspace/logic/understanding_path.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace platform::state {
class Container;
}

namespace spectrum_editor::views::library {
class BatchedRows;
}

// "理解路径预览": the order in which a reader meets the problem nodes.
namespace workspace {

// One entry at its 1-based position: the numbered circle, the title in at
// most two lines, the depth line below a root's level, the problem count.
class UnderstandingPathRow : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    UnderstandingPathRow(const UnderstandingPathEntry& entry, int position, QWidget* parent = nullptr);
};

// The entries, or "暂无理解路径"; rows are built in batches as the list is
// scrolled towards its end, so a long path opens at once.
class UnderstandingPathList : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit UnderstandingPathList(std::vector<UnderstandingPathEntry> entries, QWidget* parent = nullptr);
    [[nodiscard]] int builtRowCount() const;

    // One screen of the 500 px body (rows are about 46 px, so eleven reach
    // past its end): opening builds what shows, and the list can be
    // scrolled on.
    static constexpr int kBatch = 11;

private:
    std::vector<UnderstandingPathEntry> entries_;
    spectrum_editor::views::library::BatchedRows* rows_ = nullptr;
};

[[nodiscard]] QWidget* buildUnderstandingPathPreviewDialog(std::vector<UnderstandingPathEntry> entries);

// The drawer's preview: the path of the index in its dialog over `context`;
// a tap beside it closes it.
QCoro::Task<> showUnderstandingPathPreview(QWidget* context, platform::state::Container& container,
                                           std::shared_ptr<const editor::MindMapIndex> index);

}  // namespace workspace
