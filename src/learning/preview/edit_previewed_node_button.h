#pragma once

#include "learning/preview/preview_content_args.h"
#include "platform/ui/button.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}

namespace learning::preview {

// Opens the previewed node in the node editor: the preview's current node
// and problem, else the arguments' node at its first problem. A confirmed
// edit is saved into the spectrum in edit and the preview loads again;
// a node that has left the spectrum in edit meanwhile is not saved, and
// "无法保存该节点" shows instead.
QCoro::Task<> openPreviewForArgs(QWidget* context, platform::state::Container& container, PreviewArgsPtr args);

// "编辑" beside a node preview of the author's spectrum in edit.
class EditPreviewedNodeButton : public platform::ui::Button {
    Q_OBJECT

public:
    EditPreviewedNodeButton(platform::state::Container& container, PreviewArgsPtr args, QWidget* parent = nullptr);
};

}  // namespace learning::preview
