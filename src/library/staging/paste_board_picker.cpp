/*
 * Shows the staged nodes in a dialog and hands back the tapped one. buildPasteBoardPage() and the
 * picker share a holder for the choice: a tap fills it and closes the modal, and the waiting
 * coroutine then reads it. The picker's content is made anew by present() whenever the watcher
 * calls it, from the staging list, the edit state and the rollback state.
 */
#include "library/staging/paste_board_picker.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/views/mindmap/lists/paste_board_list_view.h"
#include "spectrum_editor/views/staging/node_list_row_looks.h"
#include "spectrum_editor/views/workspace/logic/workspace_mindmap_display.h"

#include <QHBoxLayout>
#include <QPointer>

namespace library::staging {

namespace ui = platform::ui;

PasteBoardPicker::PasteBoardPicker(platform::state::Container& container, std::shared_ptr<editor::NodePtr> chosen,
                                   QWidget* parent)
    : workspace::ListDialogFrame(parent), chosen_(std::move(chosen)) {
    setObjectName(QStringLiteral("paste_board_picker"));
    header()->addWidget(new ui::Label(QStringLiteral("暂存库"), ui::TextRole::titleMedium));
    header()->addStretch(1);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { present(); });
    watcher_->refresh();
}

void PasteBoardPicker::present() {
    // All three are watched before the early return below, so that the picker depends on each of
    // them even while the edit state has no value.
    const auto board = watcher_->watch(editor::pasteBoardProvider);
    const auto edit = watcher_->watch(editor::editMindmapProvider);
    const auto rollback = watcher_->watch(editor::rollbackProvider);
    nodes_.clear();
    list_ = new mindmap::lists::PasteBoardListView;
    list_->setObjectName(QStringLiteral("paste_board_picker_list"));
    list_->setMinimumWidth(360);
    // Points into the local edit value, so it is used only within this call and no row callback
    // captures it.
    const auto* state = edit.valueOrNull();
    if (!state) {
        setBody(list_);
        return;
    }
    const auto display = workspace::buildWorkspaceMindmapDisplay(rollback, *state);
    std::vector<workspace::NodeListRowLooks> looks;
    qint64 signature = 0;
    for (const auto& id : board.nodeIds) {
        auto node = state->findNode(id);
        // A staged node that is gone since is not offered.
        if (!node) continue;
        // Looks and nodes are added in step after the check above, so one index serves both: for
        // staged ids a, b, c with b gone, row 1 is c in both lists.
        looks.push_back(workspace::nodeListRowLooks(*watcher_, *state, display, node));
        // Each row is folded into the running value, so the signature depends on the nodes, their
        // looks and their order.
        signature = workspace::nodeListRowHash(signature, *node, looks.back());
        nodes_.push_back(std::move(node));
    }
    QPointer<PasteBoardPicker> self(this);
    // The callbacks hold their own copies, because the next present() clears nodes_ while the old
    // list may still ask for rows.
    const auto nodes = nodes_;
    const auto chosen = chosen_;
    list_->setInputs({.count = int(nodes.size()),
                      .signature = signature,
                      .nodeAt = [nodes](int i) { return nodes[std::size_t(i)]; },
                      .onPressAt =
                          [self, nodes, chosen](int i) {
                              return std::function<void()>([self, chosen, node = nodes[std::size_t(i)]] {
                                  // The picker may be gone by the time of the press; the choice
                                  // then stays as it was.
                                  if (!self) return;
                                  *chosen = node;
                                  // The choice is stored before closing, since closing lets the
                                  // waiting coroutine go on and read it.
                                  ui::closeModalOf(self);
                              });
                          },
                      .syncStateAt = [looks](int i) { return looks[std::size_t(i)].sync; },
                      .alertAt = [](int) { return std::optional<bool>(false); }});
    if (nodes.empty()) {
        auto* empty = new ui::Label(QStringLiteral("暂存库为空"), ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
        empty->setObjectName(QStringLiteral("paste_board_picker_empty"));
        // The list has no parent and was not made the body, so it must be deleted here; list()
        // then answers null.
        delete list_;
        list_ = nullptr;
        setBody(empty);
        return;
    }
    setBody(list_);
}

QCoro::Task<editor::NodePtr> buildPasteBoardPage(QWidget* context, platform::state::Container& container) {
    // Starts as null, which is the answer when the dialog closes without a tap. The holder is
    // shared, so it outlives the picker.
    auto chosen = std::make_shared<editor::NodePtr>();
    (void)co_await app::dialogs::showAppDialog(
        [&container, chosen]() -> QWidget* { return new PasteBoardPicker(container, chosen); }, context);
    co_return *chosen;
}

}  // namespace library::staging
