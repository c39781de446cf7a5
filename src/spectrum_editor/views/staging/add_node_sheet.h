#pragma once

#include <qcoro/qcorotask.h>

namespace editor {
struct AddNodeSheetRequest;
}

namespace workspace {

// The add-node sheet of the workspace's flows: the insert position select
// with the kind menu, from the bottom, under the request's route name. A
// chosen kind closes the sheet and runs the new-node flow at the chosen
// position; a pick closes it, asks the staging-library picker and places the
// picked node. One choice per sheet, however often it is tapped.
[[nodiscard]] QCoro::Task<> showAddNodeSheet(editor::AddNodeSheetRequest request);

}  // namespace workspace
