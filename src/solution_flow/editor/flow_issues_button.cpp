/*
 * Counts the pending findings, shows the count as a badge and lists the findings in a popover made
 * when it is first shown. The button widget does its counting once, in its constructor, so new
 * findings need a new widget. What has to survive such a rebuild, whether the list is open and
 * whether it has opened by itself, lives in the shared `memory`, where the next button picks it
 * up. A row's press goes through a wrapper that hides the list and then on to the page's callback.
 */
#include "solution_flow/editor/flow_issues_button.h"

#include "platform/async/frame_scheduler.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/popover.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/surface.h"
#include "platform/ui/tooltip.h"
#include "solution_flow/model/flow_issue_locate.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace solution_flow::flow_editor {

namespace ui = platform::ui;

namespace {

// Used by both the badge's size hint and its painting, which must agree or the bubble would be cut
// off.
constexpr qreal kIconSize = 22;
constexpr int kPopoverMaxHeight = 360;

const QString kLegacyStructureText =
    QStringLiteral("检测到旧版结构（存在多个解题步骤但未建立边），请先执行显式迁移再继续调整。");
const QString kStemNoticeText = QStringLiteral(
    "当前题目脉络尚未完成“题干命题解析”首环节迁移。当前页面可继续浏览与编辑，但首环节补插需通过服务端离线迁移完成。");

// Wrapping is on from the start, so the height of a row depends on its width; the list's
// `heightForWidth` relies on that.
ui::Label* itemText(const QString& text, const QColor& colour, QWidget* parent) {
    auto* label = new ui::Label(text, ui::TextRole::small, ui::ColorRole::foreground, parent);
    label->setPixelSize(12);
    label->setColor(colour);
    label->setWordWrap(true);
    return label;
}

// A row that can be chosen: the text, an optional trailing label, a hover
// tint; the whole text as its tooltip.
class IssuesPopoverActionItem : public ui::Themed<QWidget> {
public:
    IssuesPopoverActionItem(const QString& key, const QString& text, const QColor& colour, std::function<void()> onTap,
                            const QString& trailing, QWidget* parent)
        : Themed<QWidget>(parent), colour_(colour), onTap_(std::move(onTap)) {
        setObjectName(key);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves. `paintEvent` only looks at
        // `underMouse`, and no other code here asks for an update.
        setAttribute(Qt::WA_Hover);
        setToolTip(text);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(8);
        row->addWidget(itemText(text, colour, this), 1);
        if (!trailing.isEmpty()) {
            auto* label = itemText(trailing, colour, this);
            // The trailing label has no stretch and does not wrap, so it stays on one line while
            // the text beside it takes the remaining width and breaks.
            label->setWordWrap(false);
            label->setWeight(600);
            row->addWidget(label, 0, Qt::AlignTop);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!underMouse()) return;
        QPainter painter(this);
        auto tint = colour_;
        tint.setAlphaF(0.08);
        painter.fillRect(rect(), tint);
    }
    // Acts on release inside the row, so a press dragged off the row before letting go does
    // nothing. An empty `onTap_` is allowed.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    QColor colour_;
    std::function<void()> onTap_;
};

// The counterpart of the action row for entries without an action: the same padding and tooltip,
// but no pointing hand, tint or callback. `colour` is taken by value because its opacity is
// changed here.
QWidget* textItem(const QString& key, const QString& text, QColor colour, QWidget* parent) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(key);
    holder->setToolTip(text);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 8, 12, 8);
    colour.setAlphaF(0.9);
    row->addWidget(itemText(text, colour, holder));
    return holder;
}

QWidget* sectionHeader(const QString& title, const QColor& colour, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 8, 12, 4);
    auto* label = itemText(title, colour, holder);
    label->setWeight(600);
    row->addWidget(label);
    return holder;
}

}  // namespace

// Each notice counts as one: 3 warnings, 2 must-fix items and both notices give 3 + 2 + 1 + 1 = 7.
// The button takes 0 to mean that the list would be empty and then builds nothing, so a new kind
// of entry in the list must be counted here too.
int pendingIssueCount(const FlowIssuesInputs& inputs) {
    return int(inputs.warnings.issues.size() + inputs.mustFix.size()) + (inputs.needsStructureMigration ? 1 : 0) +
           (inputs.stemHeadMigrationPending ? 1 : 0);
}

QString issueCountText(int count) { return count >= 100 ? QStringLiteral("99+") : QString::number(count); }

IssueCountBadge::IssueCountBadge(int count, QColor colour, QWidget* parent)
    : Themed<QWidget>(parent), count_(count), colour_(colour) {
    setObjectName(QStringLiteral("issue-count-badge"));
    // The badge lies on top of the button and would otherwise take the clicks meant for it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize IssueCountBadge::sizeHint() const {
    // Room for the bubble: 4 above the icon and 6 past its right edge.
    return QSize(int(kIconSize) + 14, int(kIconSize) + 6);
}

void IssueCountBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The icon spans 2 to 24 across and 5 to 27 down in a box of 36 by 28, which leaves space
    // above and to the right for the bubble.
    const QRectF icon(2, 5, kIconSize, kIconSize);
    ui::paintIcon(painter, icon, ui::icons::errorOutline, colour_, kIconSize);
    if (count_ <= 0) return;
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    const QString text = issueCountText(count_);
    const QFontMetricsF metrics(font);
    // With both sides at the minimum of 16, the corner radius of 8 makes the bubble a circle.
    // Wider text stretches it into a pill: text 20 wide gives 20 + 8 = 28.
    const qreal width = std::max<qreal>(16, metrics.horizontalAdvance(text) + 8);
    const qreal height = std::max<qreal>(16, metrics.height() + 2);
    // The right edge is fixed at 24 + 6 = 30, so a longer count grows to the left over the icon. A
    // 16 wide bubble starts at min(30 - 16, 36 - 16) = 14; the second term only matters when the
    // widget is narrower than that edge.
    const QRectF bubble(std::min(icon.right() + 6 - width, qreal(this->width()) - width), icon.top() - 4, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    painter.drawRoundedRect(bubble, 8, 8);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(bubble, Qt::AlignCenter, text);
}

// Builds all rows at once. Each row's callback holds its own copy of the issue and of the function
// to call, so `inputs` need not outlive the constructor.
FlowIssuesPopover::FlowIssuesPopover(const FlowIssuesInputs& inputs, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("solution-flow-issues-popover"));
    const auto& colours = theme().colors;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The kit's scroll area keeps the list unfilled: the card shows through.
    auto* scroll = new ui::ScrollArea(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    if (!inputs.mustFix.empty()) {
        column->addWidget(sectionHeader(QStringLiteral("须修复"), colours.destructive, body));
        // Row keys are numbered from 0 within their own section, so a key changes when an earlier
        // item of that section goes.
        for (std::size_t i = 0; i < inputs.mustFix.size(); ++i) {
            const auto issue = inputs.mustFix[i];
            column->addWidget(new IssuesPopoverActionItem(
                QStringLiteral("issues-popover-strict-%1").arg(i), issue.message, colours.destructive,
                [select = inputs.onMustFixSelected, issue] {
                    if (select) select(issue);
                },
                {}, body));
        }
    }
    if (!inputs.warnings.issues.empty()) {
        column->addWidget(sectionHeader(QStringLiteral("警告"), kIssueWarningColour, body));
        for (std::size_t i = 0; i < inputs.warnings.issues.size(); ++i) {
            const auto issue = inputs.warnings.issues[i];
            // `messages` is matched to `issues` by index and may be shorter. With 3 issues and 2
            // messages, the third issue (i = 2) shows its own `message`.
            const QString text =
                i < std::size_t(inputs.warnings.messages.size()) ? inputs.warnings.messages[int(i)] : issue.message;
            const QString key = QStringLiteral("issues-popover-warning-%1").arg(i);
            if (model::isLocatableWarning(issue))
                column->addWidget(new IssuesPopoverActionItem(
                    key, text, kIssueWarningColour,
                    [select = inputs.onWarningSelected, issue] {
                        if (select) select(issue);
                    },
                    {}, body));
            else
                column->addWidget(textItem(key, text, kIssueWarningColour, body));
        }
    }
    if (inputs.needsStructureMigration) {
        column->addWidget(sectionHeader(QStringLiteral("结构迁移"), colours.primary, body));
        column->addWidget(new IssuesPopoverActionItem(QStringLiteral("issues-popover-legacy"), kLegacyStructureText,
                                                      colours.primary, inputs.onMigrateStructure,
                                                      QStringLiteral("一键迁移"), body));
    }
    if (inputs.stemHeadMigrationPending)
        column->addWidget(textItem(QStringLiteral("issues-popover-stem"), kStemNoticeText, colours.primary, body));
    // The scroll area takes ownership of `body`, which was made without a parent. The layout is
    // already set by now, as QScrollArea needs it to be for the content to show.
    scroll->setWidget(body);
    outer->addWidget(scroll);
    body_ = body;
    scroll_ = scroll;
}

bool FlowIssuesPopover::hasHeightForWidth() const { return true; }

int FlowIssuesPopover::heightForWidth(int width) const {
    // At most 360 high, scrolling beyond; a shorter list takes its own
    // height with no scroll bar to narrow its lines.
    const int wanted = body_->layout()->totalHeightForWidth(width) + 2;
    // This const query also sets the scroll bar policy, so the width asked for last decides it. A
    // layout height of 298 gives 300 and no bar; 500 gives 502, which is cut to 360 with the bar
    // allowed.
    scroll_->setVerticalScrollBarPolicy(wanted > kPopoverMaxHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    return std::min(kPopoverMaxHeight, wanted);
}

void FlowIssuesPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paintSurface(painter, QRectF(rect()), theme().colors.card, theme().colors.border, 1, 10);
}

SolutionFlowIssuesButton::SolutionFlowIssuesButton(FlowIssuesInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("solution-flow-issues"));
    // Without a store from the page the button makes its own, so the code below can use `memory`
    // untested, but nothing is then carried over to the next button.
    if (!inputs_.memory) inputs_.memory = std::make_shared<canvas::FlowIssuesButtonMemory>();
    auto& memory = *inputs_.memory;
    const int count = pendingIssueCount(inputs_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (count == 0) {
        // A later button starts afresh.
        memory = {};
        // From here `button_` and `popover_` stay null, and `toggle` does nothing.
        setFixedSize(0, 0);
        return;
    }
    // A single must-fix item turns the badge to the destructive colour; warnings and notices alone
    // leave it in the warning colour.
    const QColor colour = inputs_.mustFix.empty() ? kIssueWarningColour : theme().colors.destructive;
    button_ = new ui::Button(QString(), ui::ButtonVariant::ghost, this);
    button_->setObjectName(QStringLiteral("solution-flow-issues-button"));
    button_->setAccessibleName(QStringLiteral("待处理告警，") + QString::number(count) + QStringLiteral(" 项"));
    auto* tip = new ui::Tooltip(button_, QStringLiteral("待处理/告警"));
    tip->setPlacement(ui::TooltipPlacement::below);
    auto* badge = new IssueCountBadge(count, colour, button_);
    // The badge is placed by hand, not by a layout: the extra 8 by 6 is halved into the offsets 4
    // and 3 below, which centres it. A badge of 36 by 28 gives a button of 44 by 34.
    button_->setFixedSize(badge->sizeHint() + QSize(8, 6));
    badge->setGeometry(4, 3, badge->sizeHint().width(), badge->sizeHint().height());
    row->addWidget(button_);

    connect(button_, &ui::Button::clicked, this, &SolutionFlowIssuesButton::toggle);

    // The frame callback runs after this constructor, when the button may already have been
    // replaced; the pointer is then null and the callback does nothing.
    QPointer<SolutionFlowIssuesButton> self(this);
    const bool hasMustFix = !inputs_.mustFix.empty();
    // Only a change since the last button matters here. `autoOpenScheduled` stays set when the
    // must-fix items go, so their return does not open the list a second time; the reset at a
    // count of 0 starts this over.
    if (hasMustFix != memory.hadMustFix) {
        // The row is built again within a frame: whichever button stands
        // at the frame's end opens.
        if (hasMustFix && !memory.autoOpenScheduled) memory.autoOpenScheduled = memory.open = true;
        memory.hadMustFix = hasMustFix;
    }
    // The row was built again while the list was open: it stays open.
    if (memory.open)
        platform::async::addPostFrameCallback([self] {
            if (self) self->showList();
        });
}

// Needs `button_` to exist, as it anchors the popover. `toggle` checks this, and the constructor
// returns before scheduling a call when nothing is pending.
void SolutionFlowIssuesButton::showList() {
    // Made once the button stands in its window: a list made before would
    // start as a window of its own.
    if (!popover_) {
        QPointer<SolutionFlowIssuesButton> self(this);
        // Each row closes the list first, without waiting for its fade.
        const auto closing = [self] {
            if (self && self->popover_) self->popover_->controller()->hide();
        };
        // The list gets a copy of the inputs with wrapped callbacks. Hiding comes before the
        // page's function because that function may rebuild the toolbar, and the next button reads
        // `memory.open` to decide whether to show its list. The page's functions are captured by
        // value so they do not depend on this widget.
        FlowIssuesInputs listInputs = inputs_;
        listInputs.onMustFixSelected = [closing, select = inputs_.onMustFixSelected](const PropositionReferenceIssue& issue) {
            closing();
            if (select) select(issue);
        };
        listInputs.onWarningSelected = [closing, select = inputs_.onWarningSelected](const ValidationIssue& issue) {
            closing();
            if (select) select(issue);
        };
        listInputs.onMigrateStructure = [closing, migrate = inputs_.onMigrateStructure] {
            closing();
            if (migrate) migrate();
        };
        popover_ = new ui::Popover(button_, new FlowIssuesPopover(listInputs, button_));
        popover_->setPlacement(ui::PopoverPlacement::belowEnd);
        popover_->setWidthRange(280, 360);
        // Records each opening and closing, however it came about, in the shared memory. The
        // lambda holds the memory itself and not the button.
        connect(popover_->controller(), &ui::PopoverController::openChanged, this,
                [memory = inputs_.memory](bool open) { memory->open = open; });
    }
    popover_->controller()->show();
}

SolutionFlowIssuesButton::~SolutionFlowIssuesButton() {
    // The row going with its list open leaves the list open for the next row.
    if (popover_) disconnect(popover_->controller(), nullptr, this, nullptr);
}

bool SolutionFlowIssuesButton::isListShown() const { return popover_ && popover_->controller()->isOpen(); }

void SolutionFlowIssuesButton::toggle() {
    if (isListShown())
        popover_->controller()->hide();
    else if (button_)
        showList();
}

}  // namespace solution_flow::flow_editor
