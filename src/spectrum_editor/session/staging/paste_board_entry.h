#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}

// Opening the staging library, with its first-open help, and creating nodes
// straight into it.
namespace editor {

using platform::state::Container;

inline constexpr char kPasteBoardGuideId[] = "author.guide.paste_board.first_open";

// Shows the guide's help once the first-use manifesto is closed, unless the
// guide is done; true when it was shown. An empty or unknown id gives
// false. One run per id at a time: a second request joins the first.
QCoro::Task<bool> runFirstOpenGuide(QWidget* context, Container& container, QString guideId);

// "打开暂存库": the guide (when asked), then the staging library dialog. One
// opening at a time: a second press while one is pending joins it.
QCoro::Task<> openPasteBoardWithGuide(QWidget* context, Container& container, bool withGuide = true);

// A tile of "PasteBoardAddNodeBottomSheet": the node edit page for a new
// draft of the kind; its confirmation stages the node with its flows and
// saves locally, and the sheet closes after a save.
QCoro::Task<> createStagedNodeAndEdit(QWidget* sheetContext, Container& container, models::ServerNodeKind kind);

}  // namespace editor
