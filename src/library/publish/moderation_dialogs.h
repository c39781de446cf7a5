#pragma once

#include "library/publish/moderation_issue_rows.h"
#include "protocol/models/publishing.h"
#include "protocol/models/spectrum.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace platform::router {
class Router;
}
namespace platform::state {
class Container;
}

// The dialogs of moderation findings and the locate actions behind them.
namespace library::publish {

class MindmapOpenLockChecker;

inline constexpr auto kCannotOpenTitle = "暂时无法打开题谱";
inline constexpr auto kCannotOpenText = "请手动进入题谱编辑页后，系统会继续定位该违规项。";

// The issue list "审核问题清单"; done at once for no rows. A tap on a row
// that can be located closes the list, sets the pending locate target,
// switches a wide window to the dual layout and runs `afterLocate`.
QCoro::Task<> showModerationViolationsDialog(QWidget* context, std::vector<ModerationIssueLocation> rows,
                                             platform::state::Container& container,
                                             std::function<void()> afterLocate = {});

// "发布未通过审核" with the first six findings; "定位" sets the target, switches
// a wide window to dual, closes and opens the editor from the publish
// dialog. `router` is the caller's own (the library page's), else the one
// of the publish dialog's page.
QCoro::Task<> showPublishModerationRejectedDialog(QWidget* publishDialog, platform::state::Container& container,
                                                  platform::router::Router* router,
                                                  protocol::models::Ptr<protocol::models::PublishResult> result,
                                                  std::optional<std::int64_t> spectrumId);

// "勘误未通过审核", the same dialog over the errata editor: with `locate` on,
// "定位" sets the target at the errata spectrum, switches a wide window to
// dual and closes, since the editor is shown already.
QCoro::Task<> showErrataModerationRejectedDialog(QWidget* context, platform::state::Container& container,
                                                 protocol::models::Ptr<protocol::models::PublishResult> result,
                                                 protocol::models::Ptr<protocol::models::Spectrum> errataSpectrum,
                                                 bool locate = true);

// Opens the spectrum in the editor under its lock, pushing, and closes the
// publish dialog once the lock is granted.
QCoro::Task<> openEditorFromPublishDialog(QWidget* publishDialog, std::shared_ptr<MindmapOpenLockChecker> checker,
                                          platform::router::Router* router, std::int64_t spectrumId);

// Gives the node editor's moderation banner its rows and this list.
void installModerationViews();

// The rejection dialog's tail line for more findings than it lists.
[[nodiscard]] QString moreViolationsText(int count);
inline constexpr int kListedViolations = 6;

}  // namespace library::publish
