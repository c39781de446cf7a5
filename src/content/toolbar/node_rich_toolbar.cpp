/*
 * Assembles the toolbar of one rich-text field: formatting buttons, insertion buttons and an
 * optional clue row underneath. The constructor fills a wrapping layout from the editor's
 * formatting groups and then from addCustomButtons(), and without an editor it adds neither.
 * Button handlers share the editor's controller, and the host's beforeAction runs ahead of them.
 * Apart from the clue row, which buildClueRow() can replace on its own, the content is built once.
 * An event filter on the child widgets reports presses to the host without taking them.
 */
#include "content/toolbar/node_rich_toolbar.h"

#include "content/embeds/todo_edit_dialog.h"
#include "content/formulas/symbol_insert_button.h"
#include "content/tables/install_content_tables.h"
#include "content/toolbar/formula_insert_buttons.h"
#include "content/toolbar/rich_formatting_row.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "content/toolbar/wrapping_run_layout.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/interactive_region.h"
#include "platform/ui/themed.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace content::toolbar {

namespace {

const QString kRegionKey = QStringLiteral("node-rich-toolbar");

// The thin upright line between two groups of buttons.
class GroupDivider : public platform::ui::Themed<QWidget> {
public:
    explicit GroupDivider(QWidget* parent) : Themed<QWidget>(parent) {
        setFixedSize(9, 22);
        markRunSeparator(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // In the 9 wide widget the line starts at 4.5 - 0.5 = 4, so it fills exactly one pixel
        // column.
        painter.fillRect(QRectF(width() / 2.0 - 0.5, 0, 1, height()), theme().colors.border);
    }
};

}  // namespace

platform::ui::Button* buildRichToolbarActionButton(const RichToolbarAction& action, std::function<void()> beforeAction,
                                                   QWidget* parent) {
    platform::ui::Button* button = nullptr;
    if (action.iconOnly) {
        button = new ToolbarIconButton(action.icon, action.label, parent);
        button->setFixedSize(kToolbarButtonSize, kToolbarButtonSize);
    } else {
        button = new platform::ui::Button(action.label, platform::ui::ButtonVariant::ghost, parent);
        button->setLeadingIcon(action.icon);
        button->setIconPixelSize(18);
        button->setFixedHeight(kToolbarButtonSize);
        button->setAccessibleName(action.label);
    }
    // A click must not move the keyboard focus from the text field to the button.
    button->setFocusPolicy(Qt::NoFocus);
    if (!action.key.isEmpty()) button->setObjectName(action.key);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [run = action.action, beforeAction = std::move(beforeAction)] {
                         // Inside the toolbar a mouse click has already run this on the press,
                         // through the event filter, so the callback must bear being repeated.
                         // This call covers activation without a mouse press, such as a
                         // programmatic click.
                         if (beforeAction) beforeAction();
                         if (run) run();
                     });
    return button;
}

NodeRichToolbar::NodeRichToolbar(NodeRichToolbarInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    // Stays null without an editor; buildClueRow() then passes that null controller on to the
    // factory.
    if (inputs_.editor) controller_ = inputs_.editor->controller();
    const int inset = inputs_.dense ? kDenseInset : kInset;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, 0);
    column->setSpacing(0);
    // Created without a parent, as the column takes it over as a nested layout.
    runs_ = new WrappingRunLayout(nullptr, inputs_.dense ? kDenseSpacing : kSpacing,
                                  inputs_.dense ? kDenseRunSpacing : kRunSpacing);
    column->addLayout(runs_);

    if (inputs_.editor) {
        formatting_ = new RichFormattingRow(inputs_.editor, inputs_.fontSizeOptions, inputs_.fontFamilyOptions, this);
        for (const auto& group : formatting_->groups()) {
            // Skipped before the divider is added, so an empty group leaves no doubled line: with
            // groups A, empty and B the run reads A, divider, B.
            if (group.isEmpty()) continue;
            if (runs_->count() > 0) runs_->addWidget(new GroupDivider(this));
            for (auto* button : group) runs_->addWidget(button);
        }
        addCustomButtons();
    }
    clueHolder_ = new QVBoxLayout;
    // Tops up the column's inset to 8 at each side: 6 + 2 normally, 4 + 4 when dense.
    clueHolder_->setContentsMargins(8 - inset, 0, 8 - inset, 8);
    column->addLayout(clueHolder_);
    // Needs clueHolder_ to exist already.
    buildClueRow();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // A press on a button that takes no focus hands the keyboard to the
    // nearest ancestor that does (the page's scroll view), and a dialog the
    // button opens gives it back there on closing: typing then reaches no
    // editor. The toolbar takes that press itself, for its editor.
    if (inputs_.editor) {
        setFocusPolicy(Qt::ClickFocus);
        // Focus given to the toolbar by a click lands in the editor.
        setFocusProxy(inputs_.editor);
    }
    new platform::ui::InteractiveRegion(this, platform::ui::RegionKind::interactive, kRegionKey);
    // The toolbar is immutable (its host rebuilds it): one pass sees every
    // view a press can land on.
    for (auto* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Appends the insertion buttons in display order. custom_ receives the same widgets as the layout,
// minus the divider, so the order of the calls below is also the order customButtons() reports.
void NodeRichToolbar::addCustomButtons() {
    if (runs_->count() > 0) runs_->addWidget(new GroupDivider(this));
    // Click handlers outlive this function, so they capture the shared pointer by value, which
    // also keeps the controller alive as long as they exist.
    const auto controller = controller_;
    const auto before = inputs_.beforeAction;
    auto add = [this](QWidget* button) {
        runs_->addWidget(button);
        custom_.push_back(button);
    };
    // Takes add by reference, which is fine only because action is used within this function and
    // never stored.
    auto action = [this, &add](RichToolbarAction description) {
        add(buildRichToolbarActionButton(description, inputs_.beforeAction, this));
    };

    // A click handler cannot wait for the dialog, so its task is started detached, with a name to
    // tell it by.
    action({QStringLiteral("待办"), QStringLiteral("add_task"), inputs_.compactInsertButtons, [this, controller] {
                platform::async::startDetached(content::embeds::showTodoEditDialog(this, controller),
                                               QStringLiteral("toolbar to-do"));
            },
            {}});
    if (inputs_.compactInsertButtons) {
        add(new CompactFormulaButton(controller, before, this));
    } else {
        auto* formula = new FormulaInsertButton(controller, this);
        formula->setFixedHeight(kToolbarButtonSize);
        add(formula);
    }
    content::formulas::SymbolInsertButton::Options symbolOptions;
    symbolOptions.iconOnly = inputs_.compactInsertButtons;
    symbolOptions.beforeAction = before;
    symbolOptions.onDismissed = inputs_.onSymbolPaletteDismissed;
    symbolOptions.onOpenChanged = inputs_.onSymbolPaletteOpenChanged;
    symbol_ = new content::formulas::SymbolInsertButton(controller, std::move(symbolOptions), this);
    // The symbol button is a host widget around a real button, so the focus rule has to be set on
    // the inner one.
    symbol_->button()->setFocusPolicy(Qt::NoFocus);
    add(symbol_);
    if (isTableInsertAllowed(inputs_.focusScope, inputs_.variant)) {
        action({QStringLiteral("插入表格"), QStringLiteral("table_chart"), inputs_.compactInsertButtons,
                [this, controller] {
                    platform::async::startDetached(content::tables::openTableInsertDialog(this, controller),
                                                   QStringLiteral("toolbar table insert"));
                },
                QStringLiteral("node-rich-toolbar-insert-table")});
    }
    // The image and video buttons are there even without a host picker; a click then does no more
    // than run beforeAction. The docx and child-node buttons further down are left out when their
    // callback is empty.
    action({QStringLiteral("插入图片"), QStringLiteral("image"), inputs_.compactMediaButtons,
            [insert = inputs_.onInsertImage, controller] {
                if (insert) insert(controller);
            },
            {}});
    action({QStringLiteral("插入视频"), QStringLiteral("movie"), inputs_.compactMediaButtons,
            [insert = inputs_.onInsertVideo, controller] {
                if (insert) insert(controller);
            },
            {}});
    if (inputs_.onImportDocx)
        action({QStringLiteral("导入 docx"), QStringLiteral("upload_file"), inputs_.compactMediaButtons, inputs_.onImportDocx,
                {}});
    if (inputs_.onIntroduceChildNodes)
        action({QStringLiteral("引入子节点"), QStringLiteral("account_tree"), inputs_.compactMediaButtons,
                inputs_.onIntroduceChildNodes, QStringLiteral("node-rich-toolbar-child-nodes-entry")});
}

bool NodeRichToolbar::cluePanelExpanded() const {
    // Both the flag and its callback are needed. A flag of true without the callback is ignored,
    // and the panel follows the local flag, which starts as false.
    const bool hostControlled = inputs_.propositionPanelExpanded && inputs_.onPropositionPanelExpandedChanged;
    return hostControlled ? *inputs_.propositionPanelExpanded : localCluesExpanded_;
}

// Replaces the whole clue row with one made for the current expansion state. It can end with no
// row at all: when no factory is registered, when neither context nor existing propositions are
// given, or when the factory returns null.
void NodeRichToolbar::buildClueRow() {
    if (clueRow_) {
        clueHolder_->removeWidget(clueRow_);
        // Deferred, because the toggle callback that leads here may have been called from inside
        // the row being replaced.
        clueRow_->deleteLater();
        clueRow_ = nullptr;
    }
    const auto& factory = clueRowFactory();
    // An existing list that is empty still counts as given, so the row is shown for it.
    if (!factory || (!inputs_.propositionContext && !inputs_.existingPropositions)) return;
    ClueRowInputs row;
    row.expanded = cluePanelExpanded();
    row.toggle = [this] { toggleCluePanel(); };
    row.context = inputs_.propositionContext;
    row.existing = inputs_.existingPropositions.value_or(std::vector<ClueRecord>{});
    row.editorKey = inputs_.editorKey;
    row.helpText = clueRowHelpText(inputs_.propositionContext != nullptr);
    row.controller = controller_;
    clueRow_ = factory(row);
    if (!clueRow_) return;
    clueHolder_->addWidget(clueRow_);
    // A row rebuilt after construction would be missed by the constructor's single pass, so it
    // gets its filters here. For the first row both places install them, but Qt keeps one entry
    // per filter object, so a press is not reported twice for the same widget.
    for (auto* child : clueRow_->findChildren<QWidget*>()) child->installEventFilter(this);
    // findChildren() returns descendants only, so the row itself is added separately.
    clueRow_->installEventFilter(this);
}

void NodeRichToolbar::toggleCluePanel() {
    if (inputs_.propositionPanelExpanded && inputs_.onPropositionPanelExpandedChanged) {
        // The host owns the flag and rebuilds the toolbar with the new one.
        inputs_.onPropositionPanelExpandedChanged(!*inputs_.propositionPanelExpanded);
        // The local flag is left alone, as it has no say while the host controls the panel.
        return;
    }
    localCluesExpanded_ = !localCluesExpanded_;
    buildClueRow();
}

// Wraps the runs into the width left between the margins: at 300 with an inset of 6 they get 288,
// and the 6 on top is added back, the bottom margin being 0. The clue row's height comes from its
// size hint and does not depend on the width.
int NodeRichToolbar::heightForWidth(int width) const {
    const auto margins = layout()->contentsMargins();
    int height = runs_->heightForWidth(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
    if (clueRow_) height += clueHolder_->sizeHint().height();
    return height;
}

void NodeRichToolbar::runBeforeAction() const {
    if (inputs_.beforeAction) inputs_.beforeAction();
}

bool NodeRichToolbar::eventFilter(QObject* watched, QEvent* event) {
    // Watched, never consumed: the button still gets its press.
    if (event->type() == QEvent::MouseButtonPress) runBeforeAction();
    // The base class returns false, so the event goes on to the widget it was meant for.
    return QWidget::eventFilter(watched, event);
}

// Handles presses that no child accepts, such as those on the bare background; the filter does not
// watch the toolbar itself. Accepting the event keeps it from travelling on to the parent widget.
void NodeRichToolbar::mousePressEvent(QMouseEvent* event) {
    runBeforeAction();
    event->accept();
}

}  // namespace content::toolbar
