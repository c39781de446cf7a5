/*
 * Lays out a node editor's header and keeps its marks toggle in the form that fits the current
 * width. The constructor builds the fixed parts once, while placeToggle() replaces the toggle, its
 * gap and the scope note. It runs at the end of construction, on each resize and after
 * toggleMarks(), and returns early when the toggle on show already has the wanted form.
 */
#include "content/toolbar/node_editor_header_bar.h"

#include "content/toolbar/node_editor_header_metrics.h"
#include "content/toolbar/toolbar_icon_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace content::toolbar {

namespace {
constexpr int kCompactGap = 8;
constexpr int kGap = 24;
}  // namespace

NodeEditorHeaderBar::NodeEditorHeaderBar(NodeEditorHeaderInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    return_ = new ToolbarIconButton(QStringLiteral("arrow_back"), QStringLiteral("返回预览"), this);
    return_->setObjectName(QStringLiteral("node-editor-return-preview-button"));
    connect(return_, &QAbstractButton::clicked, this, [this] {
        if (inputs_.onReturnToPreview) inputs_.onReturnToPreview();
    });
    row->addWidget(return_);
    if (inputs_.title) row->addWidget(inputs_.title, 1);
    else row->addStretch(1);
    trailingRow_ = new QHBoxLayout;
    trailingRow_->setContentsMargins(0, 0, 0, 0);
    trailingRow_->setSpacing(0);
    row->addLayout(trailingRow_);
    column->addLayout(row);
    belowColumn_ = new QVBoxLayout;
    belowColumn_->setContentsMargins(0, 0, 0, 0);
    belowColumn_->setSpacing(0);
    column->addLayout(belowColumn_);
    // Added before the toggle exists; placeToggle() later inserts the toggle and the gap in front
    // of it.
    if (inputs_.trailing) trailingRow_->addWidget(inputs_.trailing);
    if (inputs_.below) {
        column->addSpacing(8);
        column->addWidget(inputs_.below);
    }
    // Needs both inner layouts in place. The width may still change once the header is laid out,
    // and resizeEvent() then decides again.
    placeToggle();
}

int NodeEditorHeaderBar::actionsGap() const {
    if (!toggle_ || !inputs_.trailing) return 0;
    return compact_ ? kCompactGap : kGap;
}

void NodeEditorHeaderBar::toggleMarks() {
    expanded_ = !expanded_;
    // Expanding does not change the compact flag, so without this reset placeToggle() would return
    // early and keep the old toggle and note.
    builtFor_ = -1;
    placeToggle();
}

void NodeEditorHeaderBar::resizeEvent(QResizeEvent* event) {
    Themed<QWidget>::resizeEvent(event);
    placeToggle();
}

void NodeEditorHeaderBar::placeToggle() {
    const bool hasRemark = hasLocalRemark(inputs_.remark);
    compact_ = inputs_.localMarksEnabled &&
               needsCompactMarks(inputs_.trailing != nullptr, hasRemark, double(width()), marksToggleLabelFont(font()));
    // -1 stands for no toggle, 0 for the full form and 1 for the compact one.
    const int wanted = inputs_.localMarksEnabled ? int(compact_) : -1;
    if (wanted == builtFor_) return;
    builtFor_ = wanted;
    // The toggle and its gap come first in the trailing row.
    while (trailingRow_->count() > (inputs_.trailing ? 1 : 0)) {
        // With a trailing widget the row holds toggle, gap and trailing: the first two are taken
        // and the count of 1 ends the loop.
        QLayoutItem* item = trailingRow_->takeAt(0);
        // Deferred, because the toggle being replaced may be the one whose signal is still running
        // toggleMarks().
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    toggle_ = nullptr;
    // Cleared by hand below, since a QPointer turns null only when the deferred deletion really
    // happens.
    if (scopeNote_) scopeNote_->deleteLater();
    scopeNote_ = nullptr;
    while (QLayoutItem* item = belowColumn_->takeAt(0)) delete item;
    if (!inputs_.localMarksEnabled || !inputs_.marksToggle) return;
    toggle_ = inputs_.marksToggle(compact_, expanded_, [this] { toggleMarks(); });
    // A builder may return null; the header then shows neither toggle nor scope note.
    if (!toggle_) return;
    trailingRow_->insertWidget(0, toggle_);
    if (inputs_.trailing) trailingRow_->insertSpacing(1, compact_ ? kCompactGap : kGap);
    if (expanded_ && inputs_.scopeNote) {
        scopeNote_ = inputs_.scopeNote();
        if (scopeNote_) {
            belowColumn_->addSpacing(8);
            belowColumn_->addWidget(scopeNote_);
            belowColumn_->addSpacing(8);
        }
    }
}

}  // namespace content::toolbar
