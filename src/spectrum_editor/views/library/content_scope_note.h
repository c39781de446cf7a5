#pragma once

#include "spectrum_editor/session/node_actions/workspace_view_slots.h"

#include <QWidget>

#include <cstdint>

// What belongs to the spectrum and what stays on this device, over the
// node's device-local remark field.
namespace spectrum_editor::views::library {

// Not shown: an empty box of no size. Shown: "题谱内容 · 发布后供读者查看；作者待办除外",
// "仅存当前设备 · 不进入题谱内容 · 不会同步给读者" and the remark field of the
// `localMemoField` slot, keyed by the node id.
class ContentScopeNote : public QWidget {
    Q_OBJECT

public:
    ContentScopeNote(platform::state::Container& container, std::int64_t spectrumId, editor::NodePtr node, bool shown,
                     QWidget* parent = nullptr);

    // Null while not shown or while the slot is empty.
    [[nodiscard]] QWidget* memoField() const { return memo_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    bool shown_;
    QWidget* memo_ = nullptr;
};

}  // namespace spectrum_editor::views::library
