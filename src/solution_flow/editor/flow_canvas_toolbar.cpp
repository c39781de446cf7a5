/*
 * Builds the toolbar in one go from an inputs value: a title row with issues and history, a row of
 * insert buttons, and a hint line when there is a hint. The buttons act through callbacks copied
 * out of the inputs, so a press ends in the canvas and not in this widget. Nothing here updates
 * the controls after construction; a new selection or history state is shown by building another
 * toolbar. The registration at the end hands the canvas a factory that does so.
 */
#include "solution_flow/editor/flow_canvas_toolbar.h"

#include "solution_flow/editor/flow_editor_guides.h"
#include "solution_flow/editor/flow_issues_button.h"
#include "solution_flow/editor/insert_step_button.h"
#include "app/shared_views/help_topic_card.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace solution_flow::flow_editor {

namespace ui = platform::ui;

FlowCanvasToolbar::FlowCanvasToolbar(const canvas::FlowCanvasToolbarInputs& inputs, QWidget* parent)
    : QWidget(parent), selected_(inputs.selectedSegmentId) {
    setObjectName(QStringLiteral("flow-canvas-toolbar"));
    const auto* params = inputs.params;
    // The params may be null. Then onInsert_ stays empty and insert() does nothing, issues_ stays
    // null, and undo and redo are both disabled.
    if (params) onInsert_ = params->onInsertSegment;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 4);
    column->setSpacing(4);
    // The title with its help, then the issues and the structure history.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    column->addLayout(titleRow);
    auto* title = new ui::Label(QStringLiteral("途衡环节导航与编辑"), ui::TextRole::label, ui::ColorRole::foreground, this);
    title->setObjectName(QStringLiteral("flow-canvas-toolbar-title"));
    title->setWeight(600);
    title->setMaxLines(1);
    titleRow->addWidget(title, 0);
    titleRow->addWidget(makeSegmentNavigatorHelpCard(this));
    // The stretch pushes what is added to this row later, the issues button and then the history,
    // to the right edge.
    titleRow->addStretch();
    // The insert buttons with the help on choosing between them.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    column->addLayout(row);

    // The guide goes with an anchor only: nothing selected, nothing opens.
    const bool guided = selected_.has_value() && params && params->insertNextGuide;
    // Built even with no segment selected; the anchor is then empty and both guide fields are
    // null.
    insertNext_ = new InsertStepButton({.anchor = selected_,
                                        .parallel = false,
                                        .onInsert = onInsert_,
                                        .label = QStringLiteral("插入下一步"),
                                        .tooltip = QStringLiteral("用于有前后推导顺序的后续步骤"),
                                        .firstClickGuide = guided ? params->insertNextGuide : nullptr,
                                        .onGuideShown = guided ? params->onInsertNextGuideShown : nullptr,
                                        .variant = ui::ButtonVariant::primary},
                                       this);
    insertNext_->setObjectName(QStringLiteral("flow-insert-next-button"));
    row->addWidget(insertNext_);
    // When this is not offered, addParallel_ stays null, so users of addParallelButton() have to
    // check it. The button takes the same guide and the same shown callback as the one before it.
    if (inputs.addParallelOffered) {
        addParallel_ = new InsertStepButton(
            {.anchor = selected_,
             .parallel = true,
             .onInsert = onInsert_,
             .label = QStringLiteral("添加并列环节"),
             .tooltip = QStringLiteral("用于同一步内互不依赖、都可由现有条件推导的环节"),
             .firstClickGuide = guided ? params->insertNextGuide : nullptr,
             .onGuideShown = guided ? params->onInsertNextGuideShown : nullptr},
            this);
        addParallel_->setObjectName(QStringLiteral("flow-add-parallel-button"));
        row->addWidget(addParallel_);
    }
    row->addWidget(makeStepTypeHelpCard(this));
    row->addStretch();

    if (params) {
        issues_ = new SolutionFlowIssuesButton({.warnings = params->warningIssues,
                                                .mustFix = params->mustFixIssues,
                                                .needsStructureMigration = params->legacyTopologyNoEdges,
                                                .stemHeadMigrationPending = params->missingStemHead,
                                                .onWarningSelected = params->onLocateIssue,
                                                .onMustFixSelected = params->onLocateMustFix,
                                                .onMigrateStructure = params->onRepairFlow,
                                                .memory = params->issuesButtonMemory},
                                               this);
        titleRow->addWidget(issues_);
    }

    // The structure history: its row is keyed by the revision, so a new
    // revision reads as a new row.
    auto* history = new QWidget(this);
    // Revision 7 gives the name "structure-history-7"; without params the number is 0.
    history->setObjectName(QStringLiteral("structure-history-%1").arg(params ? params->historyRevision : 0));
    auto* historyRow = new QHBoxLayout(history);
    historyRow->setContentsMargins(0, 0, 0, 0);
    historyRow->setSpacing(2);
    // Makes one history button. The lambda captures the constructor's locals by reference, so it
    // must not be kept beyond the constructor; the click handler below copies its action instead
    // and can run long after.
    const auto historyButton = [&](const QString& icon, const QString& key, const QString& tip, bool enabled,
                                   std::function<void()> action) {
        auto* button = ui::Button::iconButton(icon, ui::ButtonVariant::ghost, history);
        button->setObjectName(key);
        button->setToolTip(tip);
        // Needs both the flag and a callback: canUndo being true with an empty onUndo still leaves
        // the button disabled. The icon's muting follows the flag alone.
        button->setEnabled(enabled && action);
        button->setIconMuted(!enabled);
        if (action) connect(button, &ui::Button::clicked, button, [action] { action(); });
        historyRow->addWidget(button);
        return button;
    };
    undo_ = historyButton(QStringLiteral("undo"), QStringLiteral("solution-flow-structure-undo-button"),
                          QStringLiteral("撤销结构操作"), params && params->canUndo, params ? params->onUndo : nullptr);
    redo_ = historyButton(QStringLiteral("redo"), QStringLiteral("solution-flow-structure-redo-button"),
                          QStringLiteral("重做结构操作"), params && params->canRedo, params ? params->onRedo : nullptr);
    // Added after the issues button, so the history stays rightmost whether or not there is one.
    titleRow->addWidget(history);

    if (!inputs.hint.isEmpty()) {
        auto* hint = new ui::Label(inputs.hint, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground, this);
        hint->setObjectName(QStringLiteral("flow-canvas-toolbar-hint"));
        hint->setWordWrap(true);
        hint->setMaxLines(4);
        column->addWidget(hint);
    }
}

// Goes straight to the callback, without opening a menu or showing a guide. With no selected
// segment or no callback the call is ignored.
void FlowCanvasToolbar::insert(bool parallel, bool narrative) {
    if (selected_ && onInsert_) onInsert_(*selected_, parallel, narrative);
}

// Checks both insert buttons, as either may have its popover open, and skips the parallel one when
// it was never made.
bool FlowCanvasToolbar::closeTypeMenu() {
    bool closed = false;
    for (auto* button : {insertNext_, addParallel_})
        if (button && button->isPopoverOpen()) {
            button->closePopover();
            closed = true;
        }
    return closed;
}

// Has to run before the canvas can get this toolbar from its slot. The factory passes no parent,
// so the code that calls it must take the new widget over.
void registerFlowCanvasToolbarStrip() {
    canvas::registerFlowCanvasToolbar(
        [](const canvas::FlowCanvasToolbarInputs& inputs) -> QWidget* { return new FlowCanvasToolbar(inputs); });
}

}  // namespace solution_flow::flow_editor
