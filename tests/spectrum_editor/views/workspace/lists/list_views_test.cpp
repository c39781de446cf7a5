/*
 * Checks the texts and small widgets behind the workspace and library lists, without a session or
 * server. The first tests call the text functions with fixed input; the next ones press tiles,
 * checkboxes and buttons and compare what their callbacks recorded, and the render tests save a
 * picture per theme. The last test covers the publish notice, which builds its rows in batches.
 * The unnamed namespaces of one source file are a single namespace, so the lib alias declared in
 * the second block also serves the third, and the blocks must keep their order.
 */
#include "spectrum_editor/views/staging/branch_delete_dialogs.h"
#include "spectrum_editor/views/staging/paste_board_list_dialog.h"
#include "spectrum_editor/views/staging/permanent_delete_dialog.h"
#include "spectrum_editor/views/staging/recycle_bin_dialog.h"
#include "spectrum_editor/views/workspace/understanding_path_dialog.h"

#include "protocol/models/spectrum.h"
#include "protocol/models/solution_flow.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include <gtest/gtest.h>

namespace {

using editor::PermanentDeleteSource;
using namespace protocol::models;

// The missing-node title carries the first six characters of the id, so 5eed0000-… shows as
// 5eed00.
TEST(WorkspaceListTexts, FollowTheirRules) {
    EXPECT_EQ(workspace::missingStagedNodeTitle(QStringLiteral("5eed0000-0000-4000-8000-000000000001")),
              QStringLiteral("节点缺失 (5eed00)"));
    // A branch of one node gets no label at all, not an empty one; counting starts to show at two.
    EXPECT_EQ(workspace::recycleBranchLabel(1), std::nullopt);
    EXPECT_EQ(workspace::recycleBranchLabel(2), QStringLiteral("分支节点 2"));
    // The recycle bin speaks of branches, the staging library of nodes.
    EXPECT_EQ(workspace::unreferencedBranchTitle(2, PermanentDeleteSource::stagingLibrary),
              QStringLiteral("该分支下有 2 个未被引用的节点，为防止遗失，请前往详情页进行进一步处理"));
    EXPECT_EQ(workspace::unreferencedBranchTitle(2, PermanentDeleteSource::trash),
              QStringLiteral("该分支下有 2 个未被引用的节点分支，为防止遗失，请前往详情页进行进一步处理"));
}

TEST(WorkspaceListTexts, AReferencedProblemIsNamedOrNumbered) {
    // QString() gives a name that is present but empty, std::nullopt gives none; both forms appear
    // below because both must fall back to the number.
    const auto problem = [](std::optional<QString> name) {
        return Problem::create({.name = std::move(name), .needUpdate = false});
    };
    const auto holder = ServerNode::create({.id = protocol::Uuid::parse(QStringLiteral("5eed0000-0000-4000-8000-000000000010")),
                                            .childrenIds = std::vector<protocol::Uuid>{},
                                            .title = QStringLiteral("持有者"),
                                            .kind = ServerNodeKind::problem,
                                            .problems = std::vector{problem(QStringLiteral("第一问")), problem(QString()),
                                                                    problem(std::nullopt)}});
    // The index counts from zero and the fallback text from one, so index 1 reads 题目 2. Index 5
    // lies past the three problems and still gives 题目 6, so a reference to a problem that is gone
    // can be labelled without reading outside the list.
    const struct {
        int index;
        QString label;
    } cases[] = {{0, QStringLiteral("第一问")},
                 {1, QStringLiteral("题目 2")},
                 {2, QStringLiteral("题目 3")},
                 {5, QStringLiteral("题目 6")}};
    for (const auto& c : cases) EXPECT_EQ(workspace::referencedProblemLabel(*holder, c.index), c.label) << c.index;
}

}  // namespace

#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "spectrum_editor/views/library/list_state_views.h"
#include "app/shared_views/skeletons.h"

#include <QHBoxLayout>
#include "support/render_output.h"

#include <QVBoxLayout>

namespace {

namespace lib = spectrum_editor::views::library;

// The id a tile reports is the entry's own, or the carried one when the entry has none, and the
// reported state is the opposite of selected. The first tile therefore reports (42, false), the
// second (7, true) although it carries 42 as well.
TEST(LibraryListStates, AMergeSourceTogglesByTileAndCheckboxAndNamesAnUntitledDraft) {
    std::vector<std::pair<std::int64_t, bool>> toggles;
    lib::MergeSpectrumSourceTile untitled({.entrySpectrumId = std::nullopt,
                                           .carriedSpectrumId = 42,
                                           .carriedTitle = std::nullopt,
                                           .selected = true,
                                           .onToggle = [&](std::int64_t id, bool on) { toggles.emplace_back(id, on); }});
    EXPECT_EQ(untitled.tile()->titleLabel()->text(), QStringLiteral("未命名题谱"));
    EXPECT_EQ(untitled.tile()->subtitleLabel()->text(), QStringLiteral("ID: 42"));
    // The signal is emitted directly, so the tile needs neither to be shown nor to receive mouse
    // events. The second tile is toggled through its checkbox, to cover the other way in.
    emit untitled.tile()->clicked();
    lib::MergeSpectrumSourceTile named({.entrySpectrumId = 7,
                                        .carriedSpectrumId = 42,
                                        .carriedTitle = QStringLiteral("力学"),
                                        .selected = false,
                                        .onToggle = [&](std::int64_t id, bool on) { toggles.emplace_back(id, on); }});
    named.checkbox()->click();
    // Exactly two entries for two presses: neither way in may report a toggle twice. The ASSERT
    // also guards the indexing below.
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0], std::make_pair(std::int64_t(42), false)) << "a selected tile's press unselects it";
    EXPECT_EQ(toggles[1], std::make_pair(std::int64_t(7), true)) << "the entry's own id comes first";
}

TEST(LibraryListStates, TheChosenMergeLayoutIsPrimaryAndAPressRunsItsAction) {
    // The two actions add different amounts, so the total tells which one ran: 10 means the second
    // button ran once and the first not at all.
    int pressed = 0;
    lib::MergeLayoutOptionButton chosen(QStringLiteral("按题谱分组为精讲根节点"), true, [&] { ++pressed; });
    lib::MergeLayoutOptionButton other(QStringLiteral("直接合并根节点"), false, [&] { pressed += 10; });
    EXPECT_EQ(chosen.variant(), platform::ui::ButtonVariant::primary);
    EXPECT_EQ(other.variant(), platform::ui::ButtonVariant::outline);
    other.click();
    EXPECT_EQ(pressed, 10);
}

// Rows are found by name, the key followed by -row- and a number from zero. Finding every number
// below the count and not the count itself fixes the length: the recycle bin has rows 0 to 4 and
// no row 5.
TEST(LibraryListStates, TheListSkeletonsHaveTheirRowsAndKeys) {
    const struct {
        QWidget* skeleton;
        QString key;
        int rows;
        int spacing;
    } cases[] = {{new app::shared_views::RecycleBinSkeleton, QStringLiteral("recycle-bin-skeleton"), 5, 12},
                 {new app::shared_views::MergeSpectrumsSkeleton, QStringLiteral("merge-spectrums-skeleton"), 4, 10},
                 {new app::shared_views::TodoListSkeleton, QStringLiteral("todo-list-skeleton"), 5, 8}};
    for (const auto& c : cases) {
        // The table creates its skeletons without a parent, so each pass takes ownership of one
        // and frees it.
        std::unique_ptr<QWidget> owner(c.skeleton);
        EXPECT_EQ(c.skeleton->objectName(), c.key);
        EXPECT_EQ(c.skeleton->layout()->spacing(), c.spacing) << c.key.toStdString();
        for (int i = 0; i < c.rows; ++i)
            EXPECT_TRUE(c.skeleton->findChild<QWidget*>(c.key + QStringLiteral("-row-") + QString::number(i)))
                << c.key.toStdString() << " row " << i;
        EXPECT_FALSE(c.skeleton->findChild<QWidget*>(c.key + QStringLiteral("-row-") + QString::number(c.rows)));
    }
}

// Either flag alone is enough to disable the button, and the three cases share one counter, so a
// press getting through in the wrong state shows in the final total.
TEST(LibraryListStates, ADemoCardWhileLoadingOrDisabledCannotBePressed) {
    int pressed = 0;
    const struct {
        bool loading;
        bool disabled;
        bool enabled;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        // recommended follows the loading flag, so the badge is checked both present and absent,
        // and shown to survive loading, when the button's text is gone.
        lib::DemoSpectrumFixtureCard card({.title = QStringLiteral("示范"),
                                           .recommended = c.loading,
                                           .loading = c.loading,
                                           .disabled = c.disabled,
                                           .action = [&] { ++pressed; }});
        EXPECT_EQ(card.button()->isEnabled(), c.enabled);
        EXPECT_EQ(card.button()->text().isEmpty(), c.loading) << "only the spinner while loading";
        EXPECT_EQ(card.findChild<platform::ui::Badge*>(QStringLiteral("demo-recommended")) != nullptr, c.loading);
        // QAbstractButton::click() does nothing on a disabled button, so of the three clicks only
        // the first case's reaches the action.
        card.button()->click();
    }
    EXPECT_EQ(pressed, 1);
}

TEST(LibraryListStates, RenderInBothThemes) {
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        platform::ui::ThemeScope scope(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(new lib::PublishedSpectrumsEmptyState);
        layout->addWidget(new app::shared_views::RecycleBinSkeleton);
        layout->addWidget(new app::shared_views::MergeSpectrumsSkeleton);
        // No entry id and no toggle callback are given, as nothing in this test presses the tile.
        layout->addWidget(new lib::MergeSpectrumSourceTile({.carriedSpectrumId = 1001,
                                                            .carriedTitle = QStringLiteral("高中物理·力电热综合"),
                                                            .selected = true}));
        auto* layouts = new QWidget;
        auto* layoutsRow = new QHBoxLayout(layouts);
        layoutsRow->addWidget(new lib::MergeLayoutOptionButton(QStringLiteral("按题谱分组为精讲根节点"), true, {}));
        layoutsRow->addWidget(new lib::MergeLayoutOptionButton(QStringLiteral("直接合并根节点"), false, {}));
        // The stretch takes the rest of the row, so the two buttons stay side by side at the left
        // instead of spreading over the width.
        layoutsRow->addStretch(1);
        layout->addWidget(layouts);
        layout->addWidget(new lib::CreateFromDemoButton(false, {}));
        layout->addWidget(new lib::DemoSpectrumFixtureCard({.title = QStringLiteral("初中数学·方程与不等式"),
                                                            .tags = {QStringLiteral("数学"), QStringLiteral("初中")},
                                                            .description = QStringLiteral("从一元一次方程到不等式组的典型题。"),
                                                            .recommended = true}));
        // Takes the spare height, so the pieces above keep their own heights at the top of the
        // column.
        layout->addStretch(1);
        scope.setChild(column);
        scope.resize(480, 1000);
        scope.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(testing_support::saveRender(
            scope, brightness == platform::ui::Brightness::dark ? QStringLiteral("library-list-states-dark")
                                                               : QStringLiteral("library-list-states-light")));
    }
}

}  // namespace

#include "spectrum_editor/views/library/publish_summary_views.h"

namespace {

// The header must count all 45 entries although only the first batch has rows yet, so the number
// cannot come from the built widgets. The entry count has to stay above kBatch, or the check on
// built rows would no longer show any batching.
TEST(PublishSummaryViews, TheNoticeCountsItsNodesAndBuildsItsRowsInBatches) {
    std::vector<lib::IncompleteNodeEntry> entries;
    for (int i = 0; i < 45; ++i)
        entries.push_back({.title = QStringLiteral("节点 %1").arg(i + 1),
                           .messages = {QStringLiteral("题目 1：缺少答案"), QStringLiteral("题目 3：途衡为空")}});
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        platform::ui::ThemeScope scope(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(new lib::PublishSummaryCard(QStringLiteral("加载中..."), QStringLiteral("加载中...")));
        auto* notice = new lib::IncompleteNodesNotice(entries);
        layout->addWidget(notice);
        layout->addStretch(1);
        scope.setChild(column);
        // Kept low on purpose for the row check: a much taller window could bring further rows
        // into view and have more than one batch built.
        scope.resize(480, 400);
        scope.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(notice->findChild<platform::ui::Label*>(QStringLiteral("incomplete-nodes-header"))->text(),
                  QStringLiteral("存在 45 个结构不完整的节点"));
        EXPECT_EQ(notice->builtRowCount(), lib::IncompleteNodesNotice::kBatch) << "the rest builds as it scrolls";
        EXPECT_TRUE(testing_support::saveRender(
            scope, brightness == platform::ui::Brightness::dark ? QStringLiteral("publish-summary-dark")
                                                               : QStringLiteral("publish-summary-light")));
    }
}

}  // namespace
