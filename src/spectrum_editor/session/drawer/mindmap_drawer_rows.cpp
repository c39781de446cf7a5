/*
 * Builds the drawer's rows and the coroutines that run when a row is pressed. mindmapDrawerRows
 * copies what each action needs from the inputs into that row's lambda, so the rows don't depend
 * on the inputs object afterwards. A press passes in the drawer's widget, and the flow goes on
 * over the workspace context, with dialogs taken from the workspace view slots. The container is
 * captured by reference and so must outlive the rows and the flows they start.
 */
#include "spectrum_editor/session/drawer/mindmap_drawer_rows.h"

#include "app/dialogs/page_context.h"
#include "platform/state/container.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"

namespace editor {

namespace {

// Each row's action is a plain call of one of these coroutines, which take
// everything by value: the drawer, and the rows with it, may be gone before
// the flow ends.

// Closes the drawer; the row's flow goes on over the workspace.
void closeDrawer(QWidget* drawer) {
    // The to-do row passes a QPointer that is null once the drawer is gone, so null has to be
    // accepted.
    if (drawer) platform::ui::closeModalOf(drawer);
}

QCoro::Task<> openPreview(QPointer<QWidget> context, Container& container, std::optional<EditMindmapState> state,
                          QWidget* drawer) {
    // The drawer closes even when the state is absent; only the preview is skipped then.
    closeDrawer(drawer);
    if (!context || !state) co_return;
    co_await requireSlot(workspaceViewSlots().understandingPathPreview, "understandingPathPreview")(
        context, container, state->mindMapIndexPtr());
}

QCoro::Task<> startPresentation(QPointer<QWidget> context, std::optional<std::int64_t> spectrumId, QWidget* drawer) {
    // Without an id this returns before closing, so the drawer stays open. With id 42 the pushed
    // route is "/presentation/42".
    if (!spectrumId) co_return;
    closeDrawer(drawer);
    if (context) app::dialogs::WidgetPageContext(context).push(QStringLiteral("/presentation/%1").arg(*spectrumId));
}

QCoro::Task<> openAiDraft(QPointer<QWidget> context, Container& container, QWidget* drawer) {
    closeDrawer(drawer);
    if (!context) co_return;
    (void)co_await container.read(mindmapSaveServiceProvider.notifier())
        ->collectPendingDrafts(std::make_shared<app::dialogs::WidgetPageContext>(context));
    // Collecting the drafts suspends, and the workspace may be destroyed meanwhile, so the pointer
    // is tested again before the dialog gets it. The result of the collecting is ignored, but an
    // exception from it skips the dialog.
    if (!context) co_return;
    co_await requireSlot(workspaceViewSlots().aiDraftDialog, "aiDraftDialog")(context, container);
}

QCoro::Task<> publish(QPointer<QWidget> context, Container& container, SpectrumPtr spectrum,
                      std::function<QCoro::Task<>(QWidget*, Container&, SpectrumPtr)> onPublish, QWidget* drawer) {
    closeDrawer(drawer);
    if (!context) co_return;
    // The callback is a by-value parameter, so it lives in this coroutine's frame until the
    // awaited task ends, even if the row that held it is destroyed.
    if (onPublish)
        co_await onPublish(context, container, std::move(spectrum));
    else
        co_await openSpectrumPublishDialog(context, container, std::move(spectrum));
}

}  // namespace

QCoro::Task<> openSpectrumPublishDialog(QWidget* context, Container& container, SpectrumPtr spectrum) {
    return requireSlot(workspaceViewSlots().publishDialog, "publishDialog")(context, container, std::move(spectrum));
}

void DrawerBusyFlag::set(bool value) {
    // Setting the same value emits nothing. On a change the value is stored first, so a slot that
    // calls value() already reads the new one.
    if (value_ == value) return;
    value_ = value;
    emit changed(value);
}

std::vector<MindmapDrawerRow> mindmapDrawerRows(const MindmapDrawerInputs& inputs) {
    auto& container = *inputs.container;
    // The actions capture this QPointer instead of the raw widget, so a flow can tell that the
    // workspace has gone.
    const QPointer<QWidget> context(inputs.context);
    const auto& capabilities = inputs.capabilities;
    // None without a state, a spectrum or a saved id; the presentation row then does nothing when
    // pressed, even if canPresentNow enabled it.
    const auto spectrumId = inputs.state && inputs.state->spectrum() ? inputs.state->spectrum()->id() : std::nullopt;
    std::vector<MindmapDrawerRow> rows;
    rows.push_back({.key = QStringLiteral("understandingPath"),
                    .title = QStringLiteral("理解路径预览"),
                    .enabled = inputs.canPreviewUnderstandingPath,
                    .action = [context, &container, state = inputs.state](QWidget* drawer) {
                        return openPreview(context, container, state, drawer);
                    }});
    // This row hands the to-do list a callback that closes the drawer instead of closing it up
    // front. The callback may run late, hence the QPointer to the sheet.
    rows.push_back({.key = QStringLiteral("todo"),
                    .title = QStringLiteral("待办事项"),
                    .action = [context, &container](QWidget* drawer) {
                        return openTodoList(context, container,
                                            [sheet = QPointer<QWidget>(drawer)] { closeDrawer(sheet); });
                    }});
    // For this row and the next two, the capability decides whether the row exists at all, and the
    // flag only whether it is enabled.
    if (capabilities.canPresent)
        rows.push_back({.key = QStringLiteral("presentation"),
                        .title = QStringLiteral("开始演示"),
                        .enabled = inputs.canPresentNow,
                        .action = [context, spectrumId](QWidget* drawer) {
                            return startPresentation(context, spectrumId, drawer);
                        }});
    if (capabilities.canGenerateAiDraft)
        rows.push_back({.key = QStringLiteral("aiDraft"),
                        .title = QStringLiteral("AI 建谱草稿"),
                        .subtitle = QStringLiteral("仅注入草稿，需人工复核后发布"),
                        .enabled = inputs.canGenerateAiDraftNow,
                        .action = [context, &container](QWidget* drawer) { return openAiDraft(context, container, drawer); }});
    // A null spectrum disables the row even when canPublishNow is true.
    if (capabilities.canPublish)
        rows.push_back({.key = QStringLiteral("publish"),
                        .title = QStringLiteral("发布题谱"),
                        .subtitle = inputs.publishText,
                        .enabled = inputs.canPublishNow && inputs.spectrum != nullptr,
                        .action = [context, &container, spectrum = inputs.spectrum,
                                   onPublish = inputs.onPublish](QWidget* drawer) {
                            return publish(context, container, spectrum, onPublish, drawer);
                        }});
    // The help opens over the drawer, which stays open.
    rows.push_back({.key = QStringLiteral("buildingHelp"),
                    .title = QStringLiteral("使用思路"),
                    .action = [&container](QWidget* drawer) {
                        return requireSlot(workspaceViewSlots().buildingHelpDialog, "buildingHelpDialog")(drawer,
                                                                                                      container);
                    }});
    return rows;
}

}  // namespace editor
