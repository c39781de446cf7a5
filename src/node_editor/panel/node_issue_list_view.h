#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/session/locate/issue_locate_target.h"
#include "spectrum_editor/session/services/solution_flow_reports.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace node_editor {

// "此节点有 N 项待处理问题" over one row per issue, in order: the message
// behind its problem's "题目 i：" prefix. A row whose target can be located
// is a button that locates it.
class NodeIssueListView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Inputs {
        std::vector<editor::ValidationIssue> issues;
        std::map<QString, QString> prefixes;
        std::function<std::optional<editor::IssueLocateTarget>(const editor::ValidationIssue&)> targetOf;
        std::function<bool(const std::optional<editor::IssueLocateTarget>&)> canLocate;
        std::function<void(const editor::IssueLocateTarget&)> locate;
    };

    explicit NodeIssueListView(Inputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] static QString titleFor(int count);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace node_editor
