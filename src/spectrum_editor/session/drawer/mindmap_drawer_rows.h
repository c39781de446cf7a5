#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/mindmap_editor_capabilities.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace platform::state {
class Container;
}

namespace editor {

using platform::state::Container;

// The drawer button's busy flag, which its launcher watches; false at start.
class DrawerBusyFlag : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    [[nodiscard]] bool value() const { return value_; }
    void set(bool value);

signals:
    void changed(bool value);

private:
    bool value_ = false;
};

// What the drawer is opened with: its values at that moment.
struct MindmapDrawerInputs {
    QWidget* context = nullptr;
    Container* container = nullptr;
    // Absent while loading.
    std::optional<EditMindmapState> state;
    MindmapEditorCapabilities capabilities = MindmapEditorCapabilities::editable();
    SpectrumPtr spectrum;
    bool canPreviewUnderstandingPath = false;
    bool canPresentNow = false;
    bool canGenerateAiDraftNow = false;
    bool canPublishNow = false;
    // Shown under "发布题谱".
    std::optional<QString> publishText;
    // "发布题谱"'s action; none: MindmapDrawerSheet::openPublishDialog.
    std::function<QCoro::Task<>(QWidget* context, Container& container, SpectrumPtr spectrum)> onPublish;
};

// One row of the drawer under "快捷操作". Its action gets the drawer's own
// view, which it closes first unless the row says otherwise.
struct MindmapDrawerRow {
    QString key;
    QString title;
    std::optional<QString> subtitle;
    bool enabled = true;
    std::function<QCoro::Task<>(QWidget* drawer)> action;
};

// The publish dialog of its slot for the spectrum.
QCoro::Task<> openSpectrumPublishDialog(QWidget* context, Container& container, SpectrumPtr spectrum);

// The rows the drawer shows for the inputs: "理解路径预览", "待办事项",
// "开始演示" (presenting), "AI 建谱草稿" (AI drafts), "发布题谱" (publishing)
// and "使用思路", each shown and enabled by the capabilities and flags.
[[nodiscard]] std::vector<MindmapDrawerRow> mindmapDrawerRows(const MindmapDrawerInputs& inputs);

}  // namespace editor
