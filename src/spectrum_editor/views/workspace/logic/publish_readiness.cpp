/*
 * Decides whether the spectrum or its errata may go out by testing conditions in a fixed order and
 * returning the text of the first that fails. No text means go ahead, and the errata button takes
 * its enabled flag, look and caption from that one answer.
 */
#include "spectrum_editor/views/workspace/logic/publish_readiness.h"

#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace workspace {

std::optional<QString> publishBlockReason(const editor::EditMindmapState* state, bool rollbackView,
                                          bool anySessionHasPendingDraft) {
    // Must stay first, since the checks below dereference the state.
    if (!state || !state->spectrum() || !state->spectrum()->id()) return QStringLiteral("题谱尚未初始化，暂不可发布");
    if (state->isSyncing()) return QStringLiteral("同步进行中，请稍候");
    if (rollbackView) return QStringLiteral("回溯模式已开启，请先退出回溯后再发布");
    if (anySessionHasPendingDraft) return QStringLiteral("有待确认的节点草稿，请先保存后再发布");
    if (state->hasUnsavedChanges() || !state->isSavedLocally())
        return QStringLiteral("题谱有未保存修改，请先保存并同步后再发布");
    // Reached by a state that is saved locally but not yet synced.
    if (!state->isSynced()) return QStringLiteral("题谱尚未与云端同步，请先同步后再发布");
    return std::nullopt;
}

namespace {

std::optional<QString> errataReadiness(const ErrataButtonInputs& in) {
    if (!in.spectrumId) return QStringLiteral("题谱尚未初始化，暂不可发布勘误");
    if (!in.spectrumProductId) return QStringLiteral("勘误会话缺少题谱产品标识");
    if (in.syncing) return QStringLiteral("发布准备中，请稍候");
    // The drafts come first: saving the spectrum does not confirm them.
    if (in.hasPendingNodeDrafts) return QStringLiteral("有待确认的节点草稿，请先确认后再发布勘误");
    if (in.hasUnsavedChanges) return QStringLiteral("题谱有未保存修改，请先确认后再发布勘误");
    return std::nullopt;
}

}  // namespace

ErrataButtonState errataButtonState(const ErrataButtonInputs& inputs) {
    ErrataButtonState state;
    state.readiness = errataReadiness(inputs);
    state.enabled = !state.readiness;
    // A length of 1 does not count as a save; at 2, with nothing blocking, the button turns
    // primary and the caption says so.
    const bool savedSinceOpening = inputs.historyLength > 1;
    state.primary = state.enabled && savedSinceOpening;
    if (state.readiness) {
        state.caption = *state.readiness;
    } else {
        state.caption = savedSinceOpening ? QStringLiteral("已保存待提交") : QStringLiteral("仅提交内容级修订，并重新走审核");
    }
    return state;
}

}  // namespace workspace
