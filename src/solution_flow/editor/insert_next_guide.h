#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}

// The first-use guide of inserting a next step: the first press of
// "插入下一步" on the author's account shows the help on choosing the
// segment type by itself, once.
namespace solution_flow::flow_editor {

// Whether the guide should show now: once the first-use manifesto has
// closed, true when the guide is not completed and `context` is still
// shown. One check runs at a time for the whole program; a call while one
// runs gets that check's answer. Never fails (an error answers false).
[[nodiscard]] QCoro::Task<bool> checkInsertNextGuideOnce(platform::state::Container& container,
                                                         QPointer<QWidget> context);

// Records the guide as completed (the help showed itself).
void markInsertNextGuideCompleted(platform::state::Container& container);

}  // namespace solution_flow::flow_editor
