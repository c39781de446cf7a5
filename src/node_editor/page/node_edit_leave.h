#pragma once

#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace platform::state {
class Container;
}

namespace node_editor {

inline constexpr char16_t kUploadsRunningTitle[] = u"媒体仍在上传";
inline constexpr char16_t kUploadsRunningText[] = u"当前仍有媒体正在上传或等待上传。离开编辑页后，是否保留这些上传任务？";
inline constexpr char16_t kKeepEditing[] = u"继续编辑";
inline constexpr char16_t kLeaveAndDiscard[] = u"离开并取消上传";
inline constexpr char16_t kLeaveAndKeep[] = u"离开并保留上传";

struct PendingUploadLeaveCheck {
    bool mayLeave = true;
    bool keepUploads = true;
    friend bool operator==(const PendingUploadLeaveCheck&, const PendingUploadLeaveCheck&) = default;
};

// The spectrum in edit's id: the loaded record's, else its spectrum's, else
// the page's.
[[nodiscard]] std::int64_t resolveEditSpectrumId(platform::state::Container& container,
                                                 const editor::PreviewContentArgs& args);

// Every way out of a node editor asks this while uploads run or wait to
// run: "媒体仍在上传" with "继续编辑" (stay), "离开并取消上传" (the uploads
// cancelled and forgotten) and "离开并保留上传" (they go on in the
// background). Without such uploads it answers at once. Dismissed, it stays.
QCoro::Task<PendingUploadLeaveCheck> checkPendingUploadsBeforeLeave(QPointer<QWidget> context,
                                                                    platform::state::Container& container,
                                                                    std::int64_t spectrumId);

}  // namespace node_editor
