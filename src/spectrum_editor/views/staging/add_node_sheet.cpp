/*
 * Shows a bottom sheet that records one choice, a new node's kind or a pick from the paste board
 * together with an insert position, and carries it out after the sheet has closed. The click
 * handlers only fill a shared SheetChoice and close the modal; the coroutine waiting on the sheet
 * then reads it and passes it to runChoice. A sheet closed without a choice leads to no action.
 * The page or the container can go away during a wait, so both are tested again before the flow
 * goes on.
 */
#include "spectrum_editor/views/staging/add_node_sheet.h"

#include "app/dialogs/report_error.h"
#include "platform/state/container.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/node_actions/new_node_drafts.h"
#include "spectrum_editor/session/node_actions/node_panel_actions.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "spectrum_editor/views/staging/insert_position_select.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace workspace {
namespace {

// The fields kind and pick are alternatives: the handlers set one of them, and made() turns true
// with either. A default-constructed choice is therefore not made, although its position is
// already 1.
struct SheetChoice {
    std::optional<editor::models::ServerNodeKind> kind;
    bool pick = false;
    int position = 1;
    [[nodiscard]] bool made() const { return kind.has_value() || pick; }
};

// The request is taken by value so that its callbacks live in the coroutine's frame across every
// wait.
QCoro::Task<> runChoice(editor::AddNodeSheetRequest request, SheetChoice choice) {
    QPointer<QWidget> context(request.context);
    auto& container = *request.container;
    if (choice.kind) {
        // Until the node edit page is registered the new node is placed and
        // saved only, instead of failing when its editor would open.
        const editor::NodePtr prepared =
            editor::workspaceViewSlots().nodeEditPage
                ? nullptr
                : editor::newNodeDraftOfKind(*choice.kind, editor::readEditSpectrumOwnerId(container));
        co_await editor::addNodeOfKindAndEdit(context, container, request.onNewNode, choice.position, *choice.kind,
                                              prepared);
        co_return;
    }
    const auto& picker = editor::requireSlot(editor::workspaceViewSlots().pasteBoardPicker, "pasteBoardPicker");
    const editor::NodePtr picked = co_await picker(context, container);
    // A null pick ends the flow with nothing placed and nothing saved.
    if (!picked || !context || container.isDisposed()) co_return;
    co_await request.onExistingNode(picked, choice.position, context);
    if (!context || container.isDisposed()) co_return;
    // This save belongs to the pick path alone; the new-kind path has already returned above.
    co_await container.read(editor::mindmapSaveServiceProvider.notifier())->saveLocalSilently();
}

}  // namespace

QCoro::Task<> showAddNodeSheet(editor::AddNodeSheetRequest request) {
    if (!request.context || !request.container) co_return;
    const QPointer<QWidget> context(request.context);
    // Shared between the sheet's handlers and this coroutine, because the coroutine reads it after
    // the sheet, and the handlers with it, may be gone.
    auto choice = std::make_shared<SheetChoice>();
    InsertPositionSelect::Options options;
    options.positionCount = request.positionCount;
    // The add-parent sheet has one place and nothing to choose.
    options.showPositionSelect = request.routeName != QStringLiteral("AddParentNodeBottomSheet");
    // The pick tile needs both the request's callback and a registered picker. Offering it with
    // either absent would lead runChoice to a call it cannot make.
    options.canPick = static_cast<bool>(request.onExistingNode) &&
                      static_cast<bool>(editor::workspaceViewSlots().pasteBoardPicker);
    (void)co_await editor::showNamedBottomSheet(
        [options, choice]() -> QWidget* {
            auto* content = new InsertPositionSelect(options);
            const auto close = [content, choice] {
                platform::ui::closeModalOf(content);
            };
            QObject::connect(content, &InsertPositionSelect::kindChosen, content,
                             [choice, close](editor::models::ServerNodeKind kind, int position) {
                                 // The first tap wins. If a section at position 2 was chosen, a
                                 // later tap on another kind before the sheet is gone leaves both
                                 // values as they were.
                                 if (choice->made()) return;
                                 choice->kind = kind;
                                 choice->position = position;
                                 close();
                             });
            QObject::connect(content, &InsertPositionSelect::pickChosen, content, [choice, close](int position) {
                if (choice->made()) return;
                choice->pick = true;
                choice->position = position;
                close();
            });
            return content;
        },
        request.context, editor::SheetSide::bottomToTop, request.routeName);
    if (!choice->made() || !context || request.container->isDisposed()) co_return;
    try {
        co_await runChoice(std::move(request), *choice);
    } catch (...) {
        // The request was moved into runChoice, so the error is shown over the separately held
        // context, which becomes null if the page is destroyed.
        app::dialogs::reportError(std::current_exception(), QStringLiteral("AddNodeSheet"),
                                  app::dialogs::ErrorDisplayMode::toast, context);
    }
}

}  // namespace workspace
