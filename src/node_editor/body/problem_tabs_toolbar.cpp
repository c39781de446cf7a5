/*
 * Builds a row of icon buttons and help cards once, then shows, hides or enables its parts as the
 * edited list changes. The owner passes counts and flags through setShown, which stores them and
 * lets refresh derive the state of the parts; a click goes back out as a signal, and the stored
 * values stay as they are until the owner calls setShown again. The move signals carry positions
 * taken from those values, so they must be up to date when a button is clicked.
 */
#include "node_editor/body/problem_tabs_toolbar.h"

#include "app/shared_views/help_topic_card.h"
#include "node_editor/body/sideways_scroll_row.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace node_editor::body {

namespace ui = platform::ui;

namespace {

// With a row height of 44 this is max(28, 24) = 28; the 24 only counts once the row is lower than
// 40.
constexpr int kIconSize = std::max(ProblemTabsToolbar::kHeight - 16, 24);

// The upright rule between the name button and the list's actions (20 high,
// 8 on each side).
class ToolbarDivider : public ui::Themed<QWidget> {
public:
    // The width of 17 is the 1 pixel line plus 8 on either side, which is why the painting starts
    // at x = 8.
    explicit ToolbarDivider(QWidget* parent) : Themed<QWidget>(parent) { setFixedSize(17, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(8, 0, 1, height()), theme().colors.border);
    }
};

// Makes a square button of 28 + 8 = 36, which leaves 4 above and below in the row of 44; the icon
// inside is drawn at 28 * 0.7 = 19.6.
content::toolbar::ToolbarIconButton* toolbarButton(const QString& icon, const QString& tooltip, const QString& key,
                                                   QWidget* parent) {
    auto* button = new content::toolbar::ToolbarIconButton(icon, tooltip, parent);
    button->setObjectName(key);
    button->setIconPixelSize(kIconSize * 0.7);
    button->setFixedSize(kIconSize + 8, kIconSize + 8);
    return button;
}

// Spacing as a widget rather than a layout spacer, so that refresh can hide it together with the
// buttons it separates; a hidden widget takes no room in the layout.
QWidget* gap(int width, QWidget* parent) {
    auto* spacer = new QWidget(parent);
    spacer->setFixedSize(width, 1);
    return spacer;
}

// One key serves as the card's key, its help topic and its object name. The card is made without a
// parent and gets one when the constructor adds it to the row's layout.
QWidget* helpButton(const QString& key, const QString& label, const QString& title, const QString& body) {
    app::shared_views::HelpTopicCard::Options help;
    help.key = key;
    help.topicKey = key;
    help.label = label;
    help.title = title;
    help.body = body;
    help.iconSize = 18;
    auto* card = new app::shared_views::HelpTopicCard(help);
    card->setObjectName(key);
    return card;
}

}  // namespace

ProblemTabsToolbar::ProblemTabsToolbar(QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("problem-editor-toolbar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The actions scroll sideways when the page is narrow; the help stays.
    auto* scroll = new SidewaysScrollRow(this);
    auto* actions = new QWidget(scroll);
    auto* left = new QHBoxLayout(actions);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    name_ = toolbarButton(QStringLiteral("edit"), QStringLiteral("设置题目名称"),
                          QStringLiteral("problem-name-edit-button"), actions);
    editDivider_ = new ToolbarDivider(actions);
    front_ = toolbarButton(QStringLiteral("arrow_back"), QStringLiteral("向前移动当前题目排序"),
                           QStringLiteral("problem-move-front-button"), actions);
    back_ = toolbarButton(QStringLiteral("arrow_forward"), QStringLiteral("向后移动当前题目排序"),
                          QStringLiteral("problem-move-back-button"), actions);
    betweenMovesGap_ = gap(4, actions);
    moveGap_ = gap(8, actions);
    add_ = toolbarButton(QStringLiteral("add"), QStringLiteral("新增题目"), QStringLiteral("problem-add-button"), actions);
    delete_ = toolbarButton(QStringLiteral("delete_outline"), QStringLiteral("删除当前题目"),
                            QStringLiteral("problem-delete-button"), actions);
    delete_->setDestructiveText(true);
    beforeDeleteGap_ = gap(4, actions);
    // The order of this list sets the order on screen, not the order in which the parts were
    // created above.
    for (QWidget* part : std::initializer_list<QWidget*>{name_, editDivider_, front_, betweenMovesGap_, back_, moveGap_,
                                                         add_, beforeDeleteGap_, delete_})
        left->addWidget(part, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the buttons stay together at the left.
    left->addStretch(1);
    // Handed over only after the layout is filled, as the scroll row fits its own height to the
    // content's size hint.
    scroll->replaceContent(actions);
    // The stretch factor gives the scroll row all the width the help parts leave, which pushes
    // them to the right edge.
    row->addWidget(scroll, 1);

    helpDivider_ = new ToolbarDivider(this);
    dirtyHelp_ = helpButton(
        QStringLiteral("node_editor.problem_dirty_ref"), QStringLiteral("为什么会出现红点提示？"),
        QStringLiteral("为什么会出现红点提示？"),
        QStringLiteral("带有红点的题目标签表示该题目内引用了某些已被删除或失效的外部数据（如嵌入的节点内容）。\n\n"
                       "请检查对应题目中的引用块，并重新插入有效引用以消除红点。"));
    helpGap_ = gap(4, this);
    tabsHelp_ = helpButton(QStringLiteral("node_editor.question_tabs"), QStringLiteral("查看说明"),
                           QStringLiteral("说明"),
                           QStringLiteral("点击「新增题目按钮」新增同类型题目，左右箭头调整题目排序，垃圾桶删除题目。"
                                          "一个题型下可添加多道题目。"));
    for (auto* part : {helpDivider_, dirtyHelp_, helpGap_, tabsHelp_}) row->addWidget(part, 0, Qt::AlignVCenter);

    connect(name_, &ui::Button::clicked, this, &ProblemTabsToolbar::nameRequested);
    // With the second of three problems shown (current 1), front asks for a move from 1 to 0 and
    // back for 1 to 2. Neither target is clamped here: refresh disables the button at its end of
    // the list, and a disabled button sends no click.
    connect(front_, &ui::Button::clicked, this,
            [this] { emit moveRequested(shown_.current, shown_.current - 1); });
    connect(back_, &ui::Button::clicked, this, [this] { emit moveRequested(shown_.current, shown_.current + 1); });
    connect(add_, &ui::Button::clicked, this, &ProblemTabsToolbar::addRequested);
    connect(delete_, &ui::Button::clicked, this, &ProblemTabsToolbar::deleteRequested);
    // Needed here because setShown returns early for values equal to the defaults, so a first call
    // with those would never set up the parts.
    refresh();
}

ui::Button* ProblemTabsToolbar::nameButton() const { return name_; }
ui::Button* ProblemTabsToolbar::moveFrontButton() const { return front_; }
ui::Button* ProblemTabsToolbar::moveBackButton() const { return back_; }
ui::Button* ProblemTabsToolbar::addButton() const { return add_; }

void ProblemTabsToolbar::setShown(const Shown& shown) {
    if (shown == shown_) return;
    shown_ = shown;
    refresh();
}

void ProblemTabsToolbar::refresh() {
    const bool editable = shown_.editable;
    // Moving needs a second problem, so with one the move buttons and their gaps vanish, while
    // delete stays visible but disabled.
    const bool moves = editable && shown_.count >= 2;
    editDivider_->setVisible(editable);
    for (QWidget* part : std::initializer_list<QWidget*>{front_, betweenMovesGap_, back_, moveGap_})
        part->setVisible(moves);
    // For count 3 and current 2, front is enabled and back is not, since 2 < 2 fails.
    front_->setEnabled(shown_.current > 0);
    back_->setEnabled(shown_.current < shown_.count - 1);
    add_->setVisible(editable);
    delete_->setVisible(editable);
    beforeDeleteGap_->setVisible(editable);
    delete_->setEnabled(shown_.count > 1);
    const auto deleteTip = shown_.count > 1 ? QStringLiteral("删除当前题目") : QStringLiteral("至少保留一题");
    delete_->tooltip()->setText(deleteTip);
    // The icon button has no text of its own, so the accessible name has to follow the tooltip
    // when the reason changes.
    delete_->setAccessibleName(deleteTip);
    helpDivider_->setVisible(shown_.anyDirty || editable);
    dirtyHelp_->setVisible(shown_.anyDirty);
    // The gap only belongs between the two help cards, so both must be visible; the divider before
    // them needs just one.
    helpGap_->setVisible(shown_.anyDirty && editable);
    tabsHelp_->setVisible(editable);
}

}  // namespace node_editor::body
