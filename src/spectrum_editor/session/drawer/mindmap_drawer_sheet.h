#pragma once

#include "spectrum_editor/session/drawer/mindmap_drawer_rows.h"

#include <qcoro/qcorotask.h>

// The drawer of quick actions that slides in from the left of the workspace.
namespace editor {

class MindmapDrawerSheet {
public:
    // The drawer button's press: nothing while `busy` is set; otherwise set
    // while the drawer is open and cleared when it has closed, while the
    // button (and the flag) still exist. A failure clears it the same way and
    // passes on.
    static QCoro::Task<> runAction(QPointer<DrawerBusyFlag> busy, QPointer<QWidget> button, MindmapDrawerInputs inputs);

    // "发布题谱"'s usual action: the publish dialog of its slot for the spectrum.
    static QCoro::Task<> openPublishDialog(QWidget* context, Container& container, SpectrumPtr spectrum);
};

// The drawer itself ("MindmapDrawerSheet", from the left) with the body of
// its slot over the rows of the inputs; completes when it has closed.
QCoro::Task<> showMindmapDrawerSheet(MindmapDrawerInputs inputs);

}  // namespace editor
