/*
 * Lays out a rounded card with a counting title and a row per issue, all built once in the
 * constructor from the inputs. Each row's target and whether it can be located are settled there
 * too, so changed issues need a new view.
 */
#include "node_editor/panel/node_issue_list_view.h"

#include "content/toolbar/pending_issue_row.h"
#include "node_editor/validation/node_validation.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace node_editor {

namespace ui = platform::ui;

QString NodeIssueListView::titleFor(int count) {
    return QStringLiteral("此节点有 ") + QString::number(count) + QStringLiteral(" 项待处理问题");
}

NodeIssueListView::NodeIssueListView(Inputs inputs, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("node-issue-list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 8);
    column->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new ui::IconView(ui::icons::info, 18), 0, Qt::AlignTop);
    auto* title = new ui::Label(titleFor(static_cast<int>(inputs.issues.size())));
    title->setObjectName(QStringLiteral("node-issue-list-title"));
    title->setWeight(600);
    head->addWidget(title, 1);
    column->addLayout(head);
    for (const auto& issue : inputs.issues) {
        // The three callbacks may each be empty. Without `targetOf` there is no target, and
        // without `canLocate` no row is locatable.
        const auto target = inputs.targetOf ? inputs.targetOf(issue) : std::nullopt;
        const bool locatable = inputs.canLocate && inputs.canLocate(target);
        // The row's callbacks hold copies of what they need, since `inputs` is gone once the
        // constructor returns.
        auto* row = new content::toolbar::PendingIssueRow(
            shownIssueMessage(issue, inputs.prefixes), [locatable] { return locatable; },
            [locate = inputs.locate, target] {
                // `canLocate` is also asked about an absent target; should it accept one, a press
                // still does nothing.
                if (locate && target) locate(*target);
            });
        row->setObjectName(QStringLiteral("node-issue-row"));
        if (locatable) row->setToolTip(QStringLiteral("定位"));
        column->addWidget(row);
    }
}

void NodeIssueListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = theme().colors;
    QPainterPath path;
    // The half-pixel inset centres the one-pixel pen inside the widget: at width 200 the path runs
    // from 0.5 to 199.5 and the stroke covers 0 to 200, so no edge is cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, colors.card);
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(path);
}

}  // namespace node_editor
