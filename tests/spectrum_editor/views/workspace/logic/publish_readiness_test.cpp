/*
 * Checks which message, if any, holds back publishing and errata publishing. Both tests are
 * tables: a case departs from one freshly loaded starting point and names the expected outcome.
 * Where a case sets several conditions at once, the expected text settles which of them is looked
 * at first, so the order of the checks is part of what is tested.
 */
#include "spectrum_editor/views/workspace/logic/publish_readiness.h"

#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/initial_state.h"

#include <gtest/gtest.h>

namespace workspace {
namespace {

using editor::EditMindmapState;
using namespace editor::testing;

EditMindmapState loadedState() {
    return editor::buildInitialEditMindmapState({.loaded = editSpectrum(spectrum({node(1)}, ids({1})))});
}

// The patch alters the loaded state, while rollback and drafts are handed to the function
// separately because they are not part of that state.
struct BlockCase {
    const char* what;
    EditMindmapState::Patch patch;
    bool rollback;
    bool drafts;
    std::optional<QString> reason;
};

TEST(PublishBlockReason, GivesTheFirstReasonThatApplies) {
    const auto loaded = loadedState();
    // The overlapping cases fix the order syncing, rollback, drafts, unsaved changes. The syncing
    // case has all four set and must report syncing; dropping syncing leaves rollback, and
    // dropping rollback leaves the drafts.
    const std::vector<BlockCase> cases = {
        {"freshly loaded and synced", {}, false, false, std::nullopt},
        {"after an edit", {.hasUnsavedChanges = true, .isSynced = false}, false, false,
         QStringLiteral("题谱有未保存修改，请先保存并同步后再发布")},
        {"saved flag off", {.isSavedLocally = false}, false, false,
         QStringLiteral("题谱有未保存修改，请先保存并同步后再发布")},
        {"saved, not synced", {.isSynced = false}, false, false, QStringLiteral("题谱尚未与云端同步，请先同步后再发布")},
        {"syncing beats everything later", {.isSyncing = true, .hasUnsavedChanges = true}, true, true,
         QStringLiteral("同步进行中，请稍候")},
        {"rollback beats drafts and unsaved changes", {.hasUnsavedChanges = true}, true, true,
         QStringLiteral("回溯模式已开启，请先退出回溯后再发布")},
        {"drafts beat unsaved changes", {.hasUnsavedChanges = true}, false, true,
         QStringLiteral("有待确认的节点草稿，请先保存后再发布")},
        {"a spectrum without id", {.spectrum = editor::models::Spectrum::create({.spectrumName = QString(), .description = QString(), .nodes = std::vector<editor::NodePtr>{}, .rootNodeOrder = std::vector<editor::Uuid>{}})}, false, false,
         QStringLiteral("题谱尚未初始化，暂不可发布")},
    };
    for (const auto& c : cases) {
        const auto state = loaded.copyWith(c.patch);
        EXPECT_EQ(publishBlockReason(&state, c.rollback, c.drafts), c.reason) << c.what;
    }
    // No state at all reads the same as a spectrum without an id.
    EXPECT_EQ(publishBlockReason(nullptr, false, false), QStringLiteral("题谱尚未初始化，暂不可发布"));
}

// Here enabled says whether the button can be used and primary whether it is emphasised; the
// caption carries the blocking reason or, when there is none, a hint.
struct ErrataCase {
    const char* what;
    ErrataButtonInputs inputs;
    bool enabled;
    bool primary;
    QString caption;
};

TEST(ErrataButtonState, ReadinessEnabledStyleAndCaption) {
    const ErrataButtonInputs opened{.spectrumId = 7, .spectrumProductId = 70};
    // Changes a copy, so opened stays as it is and a case differs from it by just what its lambda
    // sets.
    auto with = [&](auto change) {
        auto inputs = opened;
        change(inputs);
        return inputs;
    };
    // A history length of 2 makes the button primary when nothing blocks it. The case with length
    // 3 has unsaved changes too, and there blocking wins: neither enabled nor primary.
    const std::vector<ErrataCase> cases = {
        {"just opened", opened, true, false, QStringLiteral("仅提交内容级修订，并重新走审核")},
        {"saved once", with([](auto& i) { i.historyLength = 2; }), true, true, QStringLiteral("已保存待提交")},
        {"drafts before unsaved changes", with([](auto& i) { i.hasUnsavedChanges = i.hasPendingNodeDrafts = true; }),
         false, false, QStringLiteral("有待确认的节点草稿，请先确认后再发布勘误")},
        {"unsaved changes with history", with([](auto& i) { i.hasUnsavedChanges = true; i.historyLength = 3; }), false,
         false, QStringLiteral("题谱有未保存修改，请先确认后再发布勘误")},
        {"no product id on the route", with([](auto& i) { i.spectrumProductId.reset(); }), false, false,
         QStringLiteral("勘误会话缺少题谱产品标识")},
        {"not loaded", with([](auto& i) { i.spectrumId.reset(); }), false, false,
         QStringLiteral("题谱尚未初始化，暂不可发布勘误")},
        {"syncing", with([](auto& i) { i.syncing = true; }), false, false, QStringLiteral("发布准备中，请稍候")},
    };
    for (const auto& c : cases) {
        const auto state = errataButtonState(c.inputs);
        EXPECT_EQ(state.enabled, c.enabled) << c.what;
        // Ties the two fields together: readiness holds a value exactly when the button is
        // disabled.
        EXPECT_EQ(state.enabled, !state.readiness) << c.what;
        EXPECT_EQ(state.primary, c.primary) << c.what;
        EXPECT_EQ(state.caption, c.caption) << c.what;
    }
}

}  // namespace
}  // namespace workspace
