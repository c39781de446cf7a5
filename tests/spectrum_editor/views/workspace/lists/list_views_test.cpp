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

TEST(WorkspaceListTexts, FollowTheirRules) {
    EXPECT_EQ(workspace::missingStagedNodeTitle(QStringLiteral("5eed0000-0000-4000-8000-000000000001")),
              QStringLiteral("节点缺失 (5eed00)"));
    EXPECT_EQ(workspace::recycleBranchLabel(1), std::nullopt);
    EXPECT_EQ(workspace::recycleBranchLabel(2), QStringLiteral("分支节点 2"));
    // The recycle bin speaks of branches, the staging library of nodes.
    EXPECT_EQ(workspace::unreferencedBranchTitle(2, PermanentDeleteSource::stagingLibrary),
              QStringLiteral("该分支下有 2 个未被引用的节点，为防止遗失，请前往详情页进行进一步处理"));
    EXPECT_EQ(workspace::unreferencedBranchTitle(2, PermanentDeleteSource::trash),
              QStringLiteral("该分支下有 2 个未被引用的节点分支，为防止遗失，请前往详情页进行进一步处理"));
}

TEST(WorkspaceListTexts, AReferencedProblemIsNamedOrNumbered) {
    const auto problem = [](std::optional<QString> name) {
        return Problem::create({.name = std::move(name), .needUpdate = false});
    };
    const auto holder = ServerNode::create({.id = protocol::Uuid::parse(QStringLiteral("5eed0000-0000-4000-8000-000000000010")),
                                            .childrenIds = std::vector<protocol::Uuid>{},
                                            .title = QStringLiteral("持有者"),
                                            .kind = ServerNodeKind::problem,
                                            .problems = std::vector{problem(QStringLiteral("第一问")), problem(QString()),
                                                                    problem(std::nullopt)}});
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
