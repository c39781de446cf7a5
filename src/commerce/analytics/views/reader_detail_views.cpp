/*
 * Builds the widgets of one reader's detail view: a header card with figure chips, a list of
 * drill-down edges, a list/mind-map toggle and an entry into a preview. Each widget takes its
 * models in the constructor and lays out its children there, with no method to refresh them, so
 * changed data needs a new widget. The paint code reads its colours from the theme at each
 * repaint. User actions leave only through the callbacks passed in, which may be empty.
 */
#include "commerce/analytics/views/reader_detail_views.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "commerce/analytics/views/drill_down_parts.h"
#include "content/toolbar/wrapping_run_layout.h"
#include "learning/presentation/presentation_keys.h"
#include "platform/ui/badge.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "platform/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace commerce::analytics::views {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

ReaderMetricChip::ReaderMetricChip(const QString& label, const QString& value, bool dimmed, QWidget* parent)
    : Themed(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(2);
    column->addWidget(mutedText(label));
    // Colour and weight both follow the flag: a dimmed value is muted at weight 500, a normal one
    // is foreground at 700.
    auto* shown = new Label(value, TextRole::bodyMedium, dimmed ? ColorRole::mutedForeground : ColorRole::foreground);
    shown->setWeight(dimmed ? 500 : 700);
    shown->setMaxLines(1);
    column->addWidget(shown);
    // Fixed in both directions holds the chip at its size hint, so the background painted over
    // rect() hugs the two labels instead of stretching with the row.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ReaderMetricChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().colors.secondary);
    // A parent paints before its children, so this fill lies behind the labels. The layout margins
    // of 10 and 6 keep the text clear of the corners of radius 8.
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

ReaderDetailHeader::ReaderDetailHeader(const models::SpectrumStudentDetail& d, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* box = new SecondaryBox;
    // The box is created without a parent; the layout adopts it, and Qt then deletes it with the
    // header.
    bareColumn(this, 0)->addWidget(box);
    auto* who = new QHBoxLayout;
    who->setSpacing(12);
    who->addWidget(new app::shared_views::UserAvatar(d.avatarUrl(), 40), 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    auto* name = new Label(d.displayName(), TextRole::titleMedium);
    name->setWeight(700);
    name->setMaxLines(1);
    names->addWidget(name);
    auto* sub = new Label(subtitle, TextRole::bodySmall, ColorRole::mutedForeground);
    sub->setMaxLines(1);
    names->addWidget(sub);
    // The caution is a third line under the subtitle and takes up no space for other readers.
    if (d.isAnomalousLearning()) names->addWidget(mutedText(QStringLiteral("该读者近期数据需谨慎解读")));
    // The stretch of 1 gives the names all the width the avatar leaves, which is what the one-line
    // labels are fitted to.
    who->addLayout(names, 1);
    box->column()->addLayout(who);
    box->column()->addSpacing(12);
    auto* chips = new QWidget;
    auto* wrap = new content::toolbar::WrappingRunLayout(chips, 8, 8);
    wrap->setRunAlignment(Qt::AlignLeft);
    wrap->setContentsMargins(0, 0, 0, 0);
    // A reader with no problem nodes gets a text here, so the chip never reads "0 / 0". With 3 of
    // 12 nodes in the cycle it reads "3 / 12".
    const QString cycle = d.totalProblemNodeCount() == 0
                              ? QStringLiteral("暂无题型数据")
                              : QStringLiteral("%1 / %2").arg(d.inReviewCycleNodeCount()).arg(d.totalProblemNodeCount());
    // The order here is the order of the chips on screen. The third member is the chip's dimmed
    // flag, set for the mastered count alone.
    const std::tuple<QString, QString, bool> figures[] = {
        {QStringLiteral("最近活跃"), formatLastActive(d.lastActiveAt()), false},
        {QStringLiteral("7天访问"), QString::number(d.visits7d()), false},
        {QStringLiteral("7天下钻"), QString::number(d.drillDowns7d()), false},
        {QStringLiteral("7天首次看答"), QString::number(d.answerViews7d()), false},
        {QStringLiteral("复习周期内"), cycle, false},
        {QStringLiteral("已理解"), QString::number(d.masteredNodeCount()), true},
        {QStringLiteral("待复习"), QString::number(d.dueNodeCount()), false},
        {QStringLiteral("逾期"), QString::number(d.overdueNodeCount()), false},
    };
    for (const auto& [label, value, dimmed] : figures) wrap->addWidget(new ReaderMetricChip(label, value, dimmed));
    box->column()->addWidget(chips);
}

namespace {

// The drill-down's strength bar: faint muted to primary by its share.
class EdgeBar : public platform::ui::Themed<QWidget> {
public:
    // Only the width is fixed, so the row's layout can stretch the bar to the full height of the
    // texts beside it.
    explicit EdgeBar(double share) : share_(share) { setFixedWidth(4); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const auto& colors = theme().colors;
        // A share of 0 gives the muted colour at 0.3 opacity, 1 gives full primary, and 0.5 lies
        // halfway between. The caller passes a count divided by the largest count, so the share
        // does not exceed 1.
        painter.setBrush(platform::ui::lerpColor(platform::ui::withOpacity(colors.muted, 0.3), colors.primary, share_));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    double share_;
};

}  // namespace

DrillDownEdgeList::DrillDownEdgeList(const models::Spectrum& spectrum, const models::DrillDownStats& stats,
                                     NodeCallback onNode, QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 0);
    std::unordered_map<protocol::Uuid, NodePtr> byId;
    // Both ends of an edge are looked up by id, so the nodes are indexed once instead of searched
    // for each edge. If two nodes share an id, the later one wins.
    for (const auto& node : spectrum.nodes()) byId.insert_or_assign(node->id(), node);
    // The 1 survives only when there are no edges, and then the row loop below does not run
    // either.
    std::int64_t maximum = 1;
    if (!stats.edges().empty()) {
        maximum = 0;
        // The maximum covers all edges, also those skipped below for a missing target, so a
        // skipped edge can still set the scale. Counts of 8, 4 and 2 give shares of 1, 0.5 and
        // 0.25.
        for (const auto& edge : stats.edges()) maximum = std::max(maximum, edge->count());
    }
    for (const auto& edge : stats.edges()) {
        const auto child = byId.find(edge->childNodeId());
        // A row needs a node to name and open, so an edge without its target is dropped before any
        // widget is made for it.
        if (child == byId.end()) continue;
        // A missing source is tolerated: the row then shows the target alone, without the source
        // lines.
        const auto parentNode = byId.find(edge->parentNodeId());
        const NodePtr target = child->second;
        std::function<void()> press;
        // The node pointer is captured by copy because byId is gone once the constructor ends.
        // Without onNode the function stays empty and the row gets no action.
        if (onNode) press = [onNode, target] { onNode(target); };
        auto* row = new PressableRow(std::move(press));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(0);
        // When no count is above zero the maximum is 0, and this test avoids dividing by it; the
        // bars then take their faintest colour.
        line->addWidget(new EdgeBar(maximum < 1 ? 0.0 : double(edge->count()) / double(maximum)));
        line->addSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        if (parentNode != byId.end()) {
            texts->addWidget(mutedText(QStringLiteral("来源")));
            texts->addWidget(nodeTitleLine(parentNode->second->title()));
            texts->addSpacing(4);
        }
        texts->addWidget(mutedText(QStringLiteral("目标")));
        auto* targetRow = new QHBoxLayout;
        targetRow->setSpacing(6);
        targetRow->addWidget(nodeTitleLine(target->title(), 500), 1);
        if (target->kind() == models::ServerNodeKind::section)
            targetRow->addWidget(new platform::ui::Badge(QStringLiteral("精讲"), platform::ui::BadgeVariant::secondary));
        texts->addLayout(targetRow);
        line->addLayout(texts, 1);
        line->addSpacing(8);
        auto* count = new Label(QStringLiteral("%1 次").arg(edge->count()), TextRole::bodyMedium, ColorRole::primary);
        count->setWeight(600);
        line->addWidget(count);
        column->addWidget(row);
        column->addSpacing(8);
        // Counts the rows really built, so rowCount() can be smaller than the number of edges in
        // the stats.
        ++rows_;
    }
}

MasteryViewSwitch::MasteryViewSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : Themed(parent), switch_(new platform::ui::Switch) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(switch_);
    switch_->setTrackSize(QSizeF(60, 35));
    // A knob of 30 in a track 35 high leaves 5 to share above and below it, and the icon of 18
    // fits inside the knob.
    switch_->setKnobDiameter(30);
    switch_->setCheckable(true);
    // Set before the connect below, so the initial value is not reported to onChanged as if the
    // user had switched.
    switch_->setChecked(value);
    switch_->setToolTip(QStringLiteral("列表 / 脑图"));
    // Runs at each paint of the knob, so the icon follows the checked state and the colour follows
    // the current theme without further wiring.
    switch_->setKnobPainter([this](QPainter& painter, const QRectF& knob, bool checked) {
        platform::ui::paintIcon(painter, knob, checked ? QStringLiteral("account_tree") : QStringLiteral("list"),
                                theme().colors.foreground, 18);
    });
    // toggled also fires when code changes the state, so a setChecked() through control() reaches
    // onChanged just as a click does.
    connect(switch_, &QAbstractButton::toggled, this, [onChanged = std::move(onChanged)](bool checked) {
        if (onChanged) onChanged(checked);
    });
}

ReadOnlyPreviewEntry::ReadOnlyPreviewEntry(const models::Spectrum* spectrum, const NodePtr& node,
                                           std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 0);
    // Either one missing leads to the note, and onOpen is then dropped because there is no row to
    // press. The spectrum is only tested for null; the text below comes from the node.
    if (!spectrum || !node) {
        auto* box = new SecondaryBox;
        box->column()->addWidget(new Label(QStringLiteral("暂无可预览的题谱内容"), TextRole::bodyMedium,
                                           ColorRole::mutedForeground));
        column->addWidget(box);
        return;
    }
    auto* row = new PressableRow(std::move(onOpen));
    auto* line = new QVBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(4);
    auto* title = new Label(QStringLiteral("预览题谱内容"));
    title->setWeight(600);
    line->addWidget(title);
    QString name = learning::nodeDisplayTitle(node);
    // Without this fallback a node with no title would leave the sentence below ending at its
    // colon.
    if (name.isEmpty()) name = QStringLiteral("未命名节点");
    auto* entry = new Label(QStringLiteral("以题型入口进入只读预览：") + name, TextRole::bodySmall,
                            ColorRole::mutedForeground);
    entry->setWordWrap(true);
    entry->setMaxLines(2);
    line->addWidget(entry);
    column->addWidget(row);
}

}  // namespace commerce::analytics::views
