/*
 * Shows a problem's flow as a card: a title row with actions, tappable warnings, and either a live
 * preview or an empty notice. A refresh resolves the flow and, if it changed, stores its report
 * and warnings, remakes the title area and updates the preview in place. The inline preview and
 * the full-screen dialog share one highlight controller and one scroll tracker, so a clue lit in
 * one is lit in the other. While the dialog is open the inline viewport is not recorded; closing
 * it discards the stored transform and moves the inline preview to a new key.
 */
#include "solution_flow/clues/solution_flow_panel.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "protocol/wire_enum.h"
#include "solution_flow/clues/flow_preview_body.h"
#include "solution_flow/clues/readonly_solution_flow_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace solution_flow::clues {

namespace ui = platform::ui;

namespace {

const QString kFlowIcon = QStringLiteral("account_tree");
constexpr double kCardRadius = 14;

// One warning: small destructive text, underlined and tappable when it
// can be located.
class WarningLine : public ui::Label {
public:
    WarningLine(const QString& text, std::function<void()> onTap, QWidget* parent)
        : Label(text, ui::TextRole::small, ui::ColorRole::destructive, parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("flow-panel-warning"));
        setWordWrap(true);
        if (onTap_) setCursor(Qt::PointingHandCursor);
        // Called here because the underline depends on the tap callback, which is set only after
        // the base constructor has finished.
        themeChanged();
    }
    [[nodiscard]] bool tappable() const { return bool(onTap_); }

protected:
    void themeChanged() override {
        Label::themeChanged();
        // The underline is applied after the base has handled the theme, so a font set there
        // cannot drop it.
        auto face = font();
        face.setUnderline(bool(onTap_));
        setFont(face);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must fall inside the label, so pressing and then dragging off cancels the
        // tap.
        if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // The callback runs host code that may refresh the panel and delete this line along
            // with its member. Running a local copy, and touching no member afterwards, keeps the
            // function object alive until it returns.
            const auto tap = onTap_;
            tap();
            return;
        }
        Label::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};

// The titled row of the panel and of "途衡预览": the flow icon, the title,
// then the actions; icon and title in the destructive colour for an alert.
class TitledRow : public ui::Themed<QWidget> {
public:
    TitledRow(const QString& title, bool alert, const QList<QWidget*>& actions, QWidget* parent)
        : Themed<QWidget>(parent), alert_(alert) {
        setObjectName(QStringLiteral("flow-panel-title"));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        icon_ = new ui::IconView(kFlowIcon, 18, this);
        line->addWidget(icon_);
        auto* label = new ui::Label(title, ui::TextRole::titleMedium,
                                    alert ? ui::ColorRole::destructive : ui::ColorRole::foreground, this);
        label->setWeight(700);
        line->addWidget(label, 1);
        for (auto* action : actions) line->addWidget(action);
        // The icon gets its colour only through this handler, which needs the icon to exist, so
        // the call stands at the end.
        themeChanged();
    }

protected:
    void themeChanged() override { icon_->setColor(alert_ ? theme().colors.destructive : theme().colors.primary); }

private:
    bool alert_;
    ui::IconView* icon_ = nullptr;
};

QWidget* titledRow(const QString& title, bool alert, const QList<QWidget*>& actions, QWidget* parent) {
    return new TitledRow(title, alert, actions, parent);
}

void paintSectionCard(QWidget& widget, const ui::Theme& theme, bool alert) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = std::max<double>(1, theme.metrics.borderWidth);
    // A pen is centred on its path, so the box is drawn in by half the border to keep the stroke
    // within the widget. With a border of 2, a 100 by 50 widget gives a box from (1, 1) to (99,
    // 49).
    const QRectF box = QRectF(widget.rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(alert ? theme.colors.destructive : theme.colors.border, border));
    painter.setBrush(theme.colors.card);
    painter.drawRoundedRect(box, kCardRadius, kCardRadius);
}

}  // namespace

double flowPanelPreviewHeight(double cardsHeight) {
    // An infinite or NaN height cannot be clamped to something useful, so it yields 400, the same
    // height the panel starts with.
    if (!std::isfinite(cardsHeight)) return 400;
    // Cards 50 high give 210, raised to 240; 300 gives 460; 500 gives 660, cut to 600.
    return std::clamp(cardsHeight + 160, 240.0, 600.0);
}

editor::SolutionFlowFocusRequest focusRequestOf(const model::ValidationIssue& issue) {
    return {.segmentId = issue.locator.segmentId, .field = std::nullopt, .fieldPath = issue.locator.fieldPath};
}

// Text of only spaces does not count as a target, so an issue with a blank path and no segment
// gets no link.
bool hasTarget(const editor::SolutionFlowFocusRequest& request) {
    return request.segmentId.has_value() || (request.field && !request.field->trimmed().isEmpty()) ||
           !request.fieldPath.trimmed().isEmpty();
}

SolutionFlowPanel::SolutionFlowPanel(SolutionFlowPanelInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("solution-flow-panel"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(10);
    refresh();
}

SolutionFlowPanel::~SolutionFlowPanel() { *alive_ = false; }

QString SolutionFlowPanel::scopeKey() const {
    return protocol::enumName(inputs_.scopeKind) + QStringLiteral(":") + inputs_.scopeRefId;
}

QString SolutionFlowPanel::inlineViewportKey() const {
    // The generation is part of the key, so raising it gives the inline preview a new viewport
    // identity: for a scope key "k", "embed-preview:k:g0" becomes "embed-preview:k:g1". The
    // full-screen key has no such part and stays the same each time it opens.
    return QStringLiteral("embed-preview:%1:g%2").arg(scopeKey()).arg(generation_);
}

QString SolutionFlowPanel::fullscreenViewportKey() const { return QStringLiteral("embed-fullscreen:") + scopeKey(); }

void SolutionFlowPanel::refresh() {
    auto flow = inputs_.resolveFlow ? inputs_.resolveFlow() : nullptr;
    // Flows are compared by pointer, so a flow edited in place is not noticed; the host has to
    // return a new object. The built flag makes the first call go through even when the resolved
    // flow is null, which equals the initial value. The highlight is still checked on this short
    // path, since it can change without the flow.
    if (built_ && flow == flow_) {
        checkStaleHighlight();
        return;
    }
    auto data = flowPreviewDataOf(std::move(flow), inputs_);
    flow_ = std::move(data.flow);
    report_ = std::move(data.checkReport);
    // Without a report the lists are empty, so warnings exist only when a report does. The warning
    // button relies on this when it reads the report.
    warnings_ = report_ ? model::collectWarningIssues(report_->issueReport.issues) : model::FlowIssueLists{};
    rebuild();
}

void SolutionFlowPanel::rebuild() {
    built_ = true;
    checkStaleHighlight();
    rebuildChrome();
    updatePreview();
    // The card's border colour depends on the warnings, so it has to be repainted even if no child
    // changed size.
    update();
}

// The title row with its actions and the warning lines, made anew; the
// preview below keeps its canvas.
void SolutionFlowPanel::rebuildChrome() {
    // Deleting the container also deletes the title row and its buttons, so the two button
    // pointers are cleared at once to keep the accessors from returning dead widgets.
    delete chrome_;
    warningButton_ = nullptr;
    fullscreenButton_ = nullptr;
    chrome_ = new QWidget(this);
    auto* chrome = new QVBoxLayout(chrome_);
    chrome->setContentsMargins(0, 0, 0, 0);
    chrome->setSpacing(6);
    const bool warned = hasWarnings();
    const bool hasContent = flowPreviewHasContent(flow_);
    const bool canLocate = !inputs_.authorPreview && bool(inputs_.onLocateIssue);
    // Callbacks reach the panel through a guarded pointer and do nothing once it is gone.
    QPointer<SolutionFlowPanel> self(this);
    const auto locate = [self](const editor::SolutionFlowFocusRequest& request) {
        if (self && self->inputs_.onLocateIssue) self->inputs_.onLocateIssue(self, self->inputs_.scopeRefId, request);
    };

    QList<QWidget*> actions;
    if (warned) {
        warningButton_ = ui::Button::iconButton(ui::icons::warning, ui::ButtonVariant::ghost);
        warningButton_->setObjectName(QStringLiteral("flow-panel-warning-button"));
        warningButton_->setDestructiveText(true);
        warningButton_->setToolTip(warnings_.messages.join(QLatin1Char('\n')));
        std::optional<editor::SolutionFlowFocusRequest> first;
        // The button takes the first issue in the whole report that names a target, not just the
        // first warning. If issue one has no segment and a blank path and issue two has a segment,
        // it leads to issue two.
        for (const auto& issue : report_->issueReport.issues) {
            const auto request = focusRequestOf(issue);
            if (hasTarget(request)) {
                first = request;
                break;
            }
        }
        // When nothing can be located the button stays visible but disabled, with the messages
        // still in its tooltip.
        warningButton_->setEnabled(canLocate && first.has_value());
        if (first) connect(warningButton_, &ui::Button::clicked, this, [locate, request = *first] { locate(request); });
        actions.push_back(warningButton_);
    }
    if (hasContent) {
        fullscreenButton_ = ui::Button::iconButton(QStringLiteral("fullscreen"), ui::ButtonVariant::ghost);
        fullscreenButton_->setObjectName(QStringLiteral("flow-panel-fullscreen"));
        fullscreenButton_->setToolTip(QStringLiteral("全屏查看"));
        connect(fullscreenButton_, &ui::Button::clicked, this, [this] {
            platform::async::startDetached(openFullscreen(), QStringLiteral("SolutionFlowPanel.fullscreen"));
        });
        actions.push_back(fullscreenButton_);
    }
    chrome->addWidget(titledRow(QStringLiteral("途衡"), warned, actions, chrome_));
    // Issues and messages are matched by index. A message missing at an index gives an empty line
    // rather than an out-of-range read.
    for (std::size_t i = 0; i < warnings_.issues.size(); ++i) {
        const auto request = focusRequestOf(warnings_.issues[i]);
        std::function<void()> onTap;
        // Without this assignment the callback stays empty, which makes the line plain text with
        // no underline or hand cursor.
        if (canLocate && hasTarget(request)) onTap = [locate, request] { locate(request); };
        chrome->addWidget(new WarningLine(warnings_.messages.value(int(i)), std::move(onTap), chrome_));
    }
    column_->insertWidget(0, chrome_);

    // The editor button is removed and appended again, so it stays last: the title area goes in at
    // index 0 and the preview or the empty notice at index 1, pushing the button down.
    delete editorButton_;
    editorButton_ = nullptr;
    if (inputs_.showEditorButton && !inputs_.authorPreview) {
        editorButton_ = new ui::Button(QStringLiteral("进入途衡编辑器"), ui::ButtonVariant::outline, this);
        editorButton_->setObjectName(QStringLiteral("flow-panel-open-editor"));
        connect(editorButton_, &ui::Button::clicked, this, [self] {
            if (self && self->inputs_.onOpenEditor) self->inputs_.onOpenEditor(self, self->inputs_.scopeRefId);
        });
        column_->addWidget(editorButton_, 0, Qt::AlignLeft);
    }
}

void SolutionFlowPanel::updatePreview() {
    // Either the preview frame or the empty notice exists after this method, never both. The
    // preview is a child of the frame and dies with it, so both pointers are cleared together.
    if (!flowPreviewHasContent(flow_)) {
        delete previewFrame_;
        previewFrame_ = nullptr;
        preview_ = nullptr;
        if (!empty_) {
            empty_ = new EmptyFlowPreview(inputs_.authorPreview, inputs_.loadFailure, noFlowContentNotice(), this);
            column_->insertWidget(1, empty_);
        }
        return;
    }
    delete empty_;
    empty_ = nullptr;
    QPointer<SolutionFlowPanel> self(this);
    ReadonlySolutionFlowViewInputs view{.flow = flow_,
                                        .initialTransform = storedTransform_,
                                        .viewportKey = inlineViewportKey(),
                                        .stemQuestion = inputs_.stemQuestion};
    // Recorded only while "途衡预览" is closed; neither rebuilds.
    if (!fullscreenOpen_)
        view.onViewportChanged = [self](const platform::geometry::Transform4& transform) {
            if (self) self->storedTransform_ = transform;
        };
    view.onWidthChanged = [self] {
        // A width change makes the remembered transform stale, so it is dropped and the next
        // update asks for a fit again.
        if (self) self->storedTransform_.reset();
    };
    // The preview fits only with the dialog closed and no stored transform. Otherwise a remembered
    // position is handed over as the initial transform and must not be replaced by a fit.
    const bool fit = !fullscreenOpen_ && !storedTransform_;
    // The canvas is built once and later updates go through its inputs. The shared controller, the
    // tracker and the geometry callback are therefore set only here, in the options.
    if (!preview_) {
        previewFrame_ = new QWidget(this);
        previewFrame_->setObjectName(QStringLiteral("flow-panel-preview"));
        previewFrame_->setAutoFillBackground(false);
        auto* inner = new QVBoxLayout(previewFrame_);
        inner->setContentsMargins(0, 0, 0, 0);
        ReadonlyFlowCanvasOptions options{.forwardWheelToParent = true,
                                          .fitBeforeFocus = fit,
                                          .controller = controller_,
                                          .tracker = tracker_,
                                          .onContentGeometry = [self](const QRectF&, const QRectF& cards, QSizeF) {
                                              if (self) self->applyContentHeight(cards.height());
                                          }};
        preview_ = buildFlowPreviewBody(flow_, inputs_, std::move(view), std::move(options), previewFrame_);
        inner->addWidget(preview_);
        column_->insertWidget(1, previewFrame_);
    } else {
        // The fit flag must be set before the inputs, because setting the inputs rebuilds the
        // canvas parameters and reads the flag then.
        preview_->setFitBeforeFocus(fit);
        preview_->setInputs(std::move(view));
    }
    shownKey_ = inlineViewportKey();
    previewFrame_->setFixedHeight(int(std::lround(previewHeight_)));
}

void SolutionFlowPanel::applyContentHeight(double cardsHeight) {
    const double next = flowPanelPreviewHeight(cardsHeight);
    // Differences of 5 or less are ignored, so small shifts in the reported bounds do not keep
    // resizing the frame. From a height of 460, cards of 304 give 464 and change nothing, while
    // 306 gives 466 and is applied.
    if (std::abs(next - previewHeight_) <= 5) return;
    previewHeight_ = next;
    // The height is stored even without a frame, and the next preview update applies it.
    if (previewFrame_) previewFrame_->setFixedHeight(int(std::lround(previewHeight_)));
}

// A highlight never outlives its clue: when the clue is gone from the
// flow, the highlight is cleared after the frame, once.
void SolutionFlowPanel::checkStaleHighlight() {
    const auto& highlighted = controller_->highlightedId();
    // A pending clear blocks another one, so several refreshes within one frame queue a single
    // callback.
    if (clearScheduled_ || !highlighted) return;
    // With no flow there is no clue to hold the highlight, so it counts as stale without a search.
    if (flow_) {
        const auto& ledger = model::ledgerOf(*flow_);
        const bool held = std::any_of(ledger.begin(), ledger.end(),
                                      [&](const auto& clue) { return clue->id().toString() == *highlighted; });
        if (held) return;
    }
    clearScheduled_ = true;
    QPointer<SolutionFlowPanel> self(this);
    // The callback runs later, when the panel may be gone, hence the guarded pointer. The flag is
    // lowered before clearing, so a check started by a listener of the controller is not held
    // back.
    platform::async::addPostFrameCallback([self] {
        if (!self) return;
        self->clearScheduled_ = false;
        self->controller_->clear();
    });
}

QCoro::Task<> SolutionFlowPanel::openFullscreen() {
    // A second call while the dialog is open returns at once, so double clicks do not stack
    // dialogs.
    if (fullscreenOpen_) co_return;
    fullscreenOpen_ = true;
    // With the flag now set, this update takes the viewport recorder off the inline preview, so
    // its moves behind the dialog are not stored.
    updatePreview();
    QPointer<SolutionFlowPanel> self(this);
    // Everything the dialog needs is copied into locals before the wait, because the panel can be
    // destroyed while the coroutine is suspended. The shared pointers also keep the highlight and
    // tracker alive for the dialog.
    const FlowPreviewData data{.flow = flow_, .checkReport = report_, .hasContent = flowPreviewHasContent(flow_)};
    const auto inputs = inputs_;
    const auto controller = controller_;
    const auto tracker = tracker_;
    const auto key = fullscreenViewportKey();
    QSize size(960, 680);
    // The dialog leaves 96 in total on each axis but has a minimum size: a 1400 by 900 window
    // gives 1304 by 804, and a 400 by 400 window gives 360 by 320.
    if (const auto* host = window()) size = QSize(std::max(360, host->width() - 96), std::max(320, host->height() - 96));
    std::exception_ptr failure;
    try {
        (void)co_await app::dialogs::showAppDialog(
            [data, inputs, controller, tracker, key, size] {
                return new FlowPreviewDialog(data, inputs, controller, tracker, key, size);
            },
            this);
    } catch (...) {
        // The exception is held back so that the panel's state is restored first; rethrown
        // directly, it would leave the panel marked as full screen and block later openings.
        failure = std::current_exception();
    }
    // The panel may have been destroyed during the wait, so its members are touched only if the
    // guarded pointer still holds. All three are changed before the update, which reads them to
    // choose the key, the transform and the fit.
    if (self) {
        // The inline preview starts afresh under a new key and fits again.
        fullscreenOpen_ = false;
        storedTransform_.reset();
        ++generation_;
        updatePreview();
    }
    // The failure still reaches the caller, even when the panel is gone.
    if (failure) std::rethrow_exception(failure);
}

void SolutionFlowPanel::paintEvent(QPaintEvent*) { paintSectionCard(*this, theme(), hasWarnings()); }

// Builds its content once from the data it is given and does not resolve the flow itself, so a
// refresh of the panel while it is open does not reach it. The size is fixed by the caller.
FlowPreviewDialog::FlowPreviewDialog(const FlowPreviewData& data, const SolutionFlowPanelInputs& inputs,
                                     std::shared_ptr<model::PropositionHighlightController> controller,
                                     std::shared_ptr<model::HighlightScrollTracker> tracker, QString viewportKey,
                                     QSize size, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("flow-preview-dialog"));
    setFixedSize(size);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    auto* close = ui::Button::iconButton(ui::icons::close, ui::ButtonVariant::ghost);
    close->setObjectName(QStringLiteral("flow-preview-close"));
    close->setToolTip(QStringLiteral("关闭"));
    connect(close, &ui::Button::clicked, this, [this] { ui::closeModalOf(this); });
    column->addWidget(titledRow(QStringLiteral("途衡预览"), false, {close}, this));
    if (data.hasContent) {
        // The panel's own controller and tracker go into the view, which is what carries a lit
        // clue between the two previews.
        ReadonlyFlowCanvasOptions options{
            .fitBeforeFocus = true, .controller = std::move(controller), .tracker = std::move(tracker)};
        preview_ = buildFlowPreviewBody(data.flow, inputs, {.viewportKey = std::move(viewportKey)}, std::move(options),
                                        this);
        column->addWidget(preview_, 1);
    } else {
        column->addWidget(new EmptyFlowPreview(inputs.authorPreview, inputs.loadFailure, noFlowContentNotice(), this), 1);
    }
}

void FlowPreviewDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no pen there is no stroke to keep inside, so the fill can use the full rectangle
    // without the half-border inset of the section card.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().colors.background);
    painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
}

}  // namespace solution_flow::clues
