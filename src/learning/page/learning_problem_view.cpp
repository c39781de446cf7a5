/*
 * Draws one learning state as a page: a directory's gate, a problem with its answer panel, or a
 * problem with its solution flow. Each setState() works out the shape of the new state with
 * problemViewShapeOf() and rebuilds the whole page from it, so the widgets hold no state that must
 * be kept in step. What must outlast a rebuild (the expanded stem, the opened answer, the scroll
 * position) is held by the view or carried over in rebuild(). Presses go to the notifier, whose
 * next state comes back through setState().
 */
#include "learning/page/learning_problem_view.h"

#include "app/shared_views/learner_panels.h"
#include "app/shared_views/shared_view_factories.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "content/format/math_embed_data.h"
#include "content/format/readonly_delta.h"
#include "content/toolbar/rich_inline_text.h"
#include "learning/page/learning_back_button.h"
#include "learning/page/learning_controls.h"
#include "learning/page/learning_page_notifier.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/resizable_split.h"
#include "platform/ui/scroll_area.h"
#include "solution_flow/clues/readonly_solution_flow_view.h"
#include "solution_flow/model/segment_graph.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"

#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <utility>

namespace learning::page {

namespace ui = platform::ui;
namespace shared = app::shared_views;

namespace {

// One line of a rich title, ending in an ellipsis when it does not fit.
class InlineTitle : public ui::Themed<QWidget> {
public:
    // The direct call builds the text for the first size hint and paint; inside a constructor it
    // reaches this class's own themeChanged().
    explicit InlineTitle(const QString& stored) : stored_(stored) {
        setObjectName(QStringLiteral("learning-node-title"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        themeChanged();
    }
    // Measured on one line without a width limit. The added pixel makes up for the cut fraction: a
    // width of 120.6 becomes 121.
    [[nodiscard]] QSize sizeHint() const override {
        const QSizeF size = text_ ? text_->size(std::nullopt, 1) : QSizeF(0, 20);
        return {int(size.width()) + 1, int(size.height()) + 1};
    }
    // The small minimum width lets a narrow header squeeze the title, which then ends in an
    // ellipsis.
    [[nodiscard]] QSize minimumSizeHint() const override { return {40, sizeHint().height()}; }

protected:
    void themeChanged() override {
        QFont font = theme().font(theme().text.titleMedium);
        font.setWeight(QFont::DemiBold);
        // The font is part of the laid-out text, so a theme change needs a new one; the colour is
        // passed on each paint instead.
        text_.emplace(stored_, font);
        Themed<QWidget>::themeChanged();
    }
    void paintEvent(QPaintEvent*) override {
        if (!text_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSizeF size = text_->size(width(), 1);
        // The line is centred vertically: 24 high in a widget of 40, it starts at 8.
        text_->paint(painter, QRectF(0, (height() - size.height()) / 2, width(), size.height()), 1,
                     theme().colors.foreground);
    }

private:
    QString stored_;
    std::optional<content::toolbar::RichInlineText> text_;
};

// Spacing is zero, so gaps between blocks come from the explicit addSpacing() calls of the
// callers.
QVBoxLayout* columnOf(QWidget* owner, QMargins margins = {}) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(margins);
    column->setSpacing(0);
    return column;
}

// A block labelled `title` above a card holding `content`.
QWidget* labelledCard(const QString& title, QWidget* content) {
    auto* card = new ui::Card();
    card->setTitle(title);
    card->setContent(new shared::PaddedPanel(content));
    return card;
}

// The factory may be unset; orEmptySlot() then receives null together with the slot's name.
QWidget* readonlyContent(const QString& delta, std::int64_t learningSpectrumId) {
    const auto& factory = shared::sharedViewFactories().readonlyRichContent;
    return shared::orEmptySlot(factory ? factory(delta, true, learningSpectrumId, true) : nullptr,
                               "readonlyRichContent");
}

// How long the opened answer keeps being scrolled into view while the page settles.
constexpr int kAnswerRevealSettleMs = 1500;

// The scroll area takes ownership of `content`, and the resizable setting lets the content follow
// the area's width so that text wraps.
QWidget* scrolling(QWidget* content) {
    auto* scroll = new ui::ScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* centred(QWidget* child) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(child);
    row->addStretch(1);
    return box;
}

// The shape and the flow area both use this function, so the test for segments and the flow that
// is drawn agree. The result is null without an answer flow.
solution_flow::model::FlowPtr shownFlowOf(const LearningPageState& state) {
    if (!state.currentAnswerFlow) return nullptr;
    return solution_flow::model::collapseEmptyMergeSegments(state.currentAnswerFlow);
}

}  // namespace

// Line breaks and blanks alone do not count, so an answer of "\n \n" is treated as none. Text or a
// formula counts at its first occurrence; an embed of another kind does not.
bool hasMeaningfulAnswerContent(const std::optional<QString>& finalAnswerDelta) {
    for (const auto& op : content::format::normalizeReadonlyDeltaOps(finalAnswerDelta)) {
        const auto& insert = op["insert"];
        if (insert.is_string()) {
            QString text = QString::fromStdString(insert.get<std::string>());
            text.remove(QLatin1Char('\n'));
            if (!text.trimmed().isEmpty()) return true;
        } else if (content::format::mathPayloadOfEmbedValue(insert)) {
            return true;
        }
    }
    return false;
}

ProblemViewShape problemViewShapeOf(const LearningPageState& state, double windowWidth) {
    ProblemViewShape shape;
    const auto& content = state.currentProblemContent;
    // Exactly one of grantPending, hasPendingDraft and showUnderstandButtons is true. The pending
    // grant comes first and hides a draft, and the understand buttons are left for when there is
    // neither.
    shape.grantPending = state.reviewWrongGrantFlow != nullptr;
    shape.hasPendingDraft = !shape.grantPending && state.hasPendingCurrentProblemDraft;
    shape.showUnderstandButtons = !shape.hasPendingDraft && !shape.grantPending;
    const auto flow = shownFlowOf(state);
    // The segments are counted after collapsing, so a flow with nothing left to draw falls back to
    // the answer panel.
    shape.showFlow = state.isShowAnswer && flow && !flow->segments().empty();
    shape.degraded = showsDegradeNotice(state);
    shape.wide = shape.showFlow && editor::isWideLayout(windowWidth);
    // The wide layout shows the stem in its own region, so a toggle would have nothing to fold.
    shape.showStemToggle = content && !shape.wide;
    // Review is tested before the traversal, so a review in bfs order still carries the review
    // label.
    if (state.mode == models::LearningMode::review) shape.modeLabel = QStringLiteral("复习");
    else if (state.traversalMode == models::TraversalMode::bfs) shape.modeLabel = QStringLiteral("挑战");
    else shape.modeLabel = QStringLiteral("学习");
    shape.problemCount = state.currentNode ? int(state.currentNode->problemTokens().size()) : 0;
    shape.problemNumber = state.currentProblemIndex + 1;
    // The loaded content names the problem when there is one; until it arrives, the token at the
    // reader's position stands in.
    shape.problemKey = content ? std::optional<QString>(content->problemToken()) : state.currentProblem();
    return shape;
}

LearningProblemView::LearningProblemView(platform::state::Container& container, LearningPageState state,
                                         QWidget* parent)
    : Themed<QWidget>(parent), container_(container), state_(std::move(state)) {
    setObjectName(QStringLiteral("learning-problem-view"));
    column_ = columnOf(this);
    // The first state has no earlier message to compare with, so a message it brings is shown at
    // once.
    if (state_.errorMessage) showErrorAfterFrame(*state_.errorMessage);
    rebuild();
}

LearningProblemView::~LearningProblemView() = default;

void LearningProblemView::setState(LearningPageState state) {
    const auto nodeToken = [](const LearningPageState& s) {
        return s.currentNode ? std::optional<QString>(s.currentNode->nodeToken()) : std::nullopt;
    };
    // Both keys are taken before `state` is moved into state_, since the comparison needs the old
    // and the new problem.
    const auto before = problemViewShapeOf(state_, windowWidth()).problemKey;
    const auto after = problemViewShapeOf(state, windowWidth()).problemKey;
    // A new node or problem unfolds the stem again; the opened answer closes only when the problem
    // changes. A reload of the same problem leaves the reader's choices alone.
    if (nodeToken(state_) != nodeToken(state) || before != after) stemExpanded_ = true;
    if (before != after) answerExpanded_ = false;
    // A message that stays in the state over several updates opens one dialog. The same text is
    // shown again once a state without it has come between.
    if (state.errorMessage && state.errorMessage != state_.errorMessage) showErrorAfterFrame(*state.errorMessage);
    state_ = std::move(state);
    rebuild();
}

// The layout is chosen by the window's width, not by the view's, unless an override is set. A view
// without a parent is its own window.
double LearningProblemView::windowWidth() const {
    if (windowWidthOverride_) return *windowWidthOverride_;
    return window() ? window()->width() : width();
}

void LearningProblemView::showErrorAfterFrame(const QString& message) {
    // Called from the constructor and from setState(), so the dialog waits for the frame to end.
    // The view may be destroyed by then, hence the QPointer.
    platform::async::addPostFrameCallback([self = QPointer<LearningProblemView>(this), message] {
        if (!self) return;
        // The coroutine takes the view and the text as parameters, which are copied into its
        // frame. Captures would live in the temporary lambda and dangle once the dialog is awaited
        // after that lambda is gone.
        platform::async::startDetached(
            [](QPointer<LearningProblemView> view, QString text) -> QCoro::Task<> {
                if (!view) co_return;
                (void)co_await ui::showDialog(view, [text] {
                    auto* dialog = new ui::Dialog(QStringLiteral("提示"));
                    auto* body = new ui::Label(text);
                    body->setWordWrap(true);
                    body->setContentsMargins(0, 8, 0, 8);
                    dialog->setBody(body);
                    dialog->addCloseAction(QStringLiteral("确定"), ui::ButtonVariant::primary);
                    return dialog;
                });
            }(self, message),
            QStringLiteral("learning error dialog"));
    });
}

void LearningProblemView::resizeEvent(QResizeEvent* event) {
    Themed<QWidget>::resizeEvent(event);
    const auto shape = problemViewShapeOf(state_, windowWidth());
    // Only crossing the wide limit needs new widgets. Any other resize keeps the page, and with it
    // the scroll position, and just adjusts the stem's height.
    if (shape.wide != shownWide_) {
        rebuild();
        return;
    }
    // The stacked stem gets at most 45% of the flow area: 360 of 800 pixels. The rest stays for
    // the flow.
    if (stemBox_ && flowArea_) stemBox_->setMaximumHeight(int(0.45 * flowArea_->height()));
}

void LearningProblemView::rebuild() {
    // The reader keeps their place on the same problem ("核对答案", a
    // loading flag); a new problem starts at the top.
    const auto key = problemViewShapeOf(state_, windowWidth()).problemKey;
    // Read from the old page before it is hidden and replaced. Without a page, or with another
    // problem, nothing is kept.
    std::optional<int> keptScroll;
    if (shown_ && key == shownProblemKey_)
        if (auto* scroll = shown_->findChild<QScrollArea*>(QStringLiteral("learning-problem-scroll")))
            keptScroll = scroll->verticalScrollBar()->value();
    shownProblemKey_ = key;
    if (shown_) {
        // Hidden at once, so it takes no room in the column beside the new page. Deletion is
        // deferred because rebuild() also runs from clicks on buttons inside this page, which must
        // survive their own signal.
        shown_->hide();
        shown_->deleteLater();
    }
    const auto shape = problemViewShapeOf(state_, windowWidth());
    // Remembered for resizeEvent(), which compares it with the shape at the new width.
    shownWide_ = shape.wide;
    auto* scaffold = new ui::PageScaffold;
    auto* header = new ui::PageHeader;
    header->addLeading(makeLearningBackButton());
    // While a gate is pending its directory gives the title, even if a current node is set.
    const auto& titleNode = state_.pendingDirectoryGate ? state_.pendingDirectoryGate : state_.currentNode;
    header->setTitleWidget(new InlineTitle(titleNode ? titleNode->title() : QString()));
    if (!state_.pendingDirectoryGate && shape.showStemToggle) {
        auto* toggle = ui::Button::iconButton(stemExpanded_ ? QStringLiteral("unfold_less") : QStringLiteral("unfold_more"),
                                              stemExpanded_ ? ui::ButtonVariant::secondary : ui::ButtonVariant::ghost);
        toggle->setObjectName(QStringLiteral("learning-stem-toggle-button"));
        toggle->setToolTip(stemExpanded_ ? QStringLiteral("收起题干") : QStringLiteral("展开题干"));
        toggle->setAccessibleName(QStringLiteral("题目内容"));
        toggle->setAccessibleDescription(toggle->toolTip());
        toggle->setCheckable(true);
        toggle->setChecked(stemExpanded_);
        connect(toggle, &QAbstractButton::clicked, this, [this] {
            // The flag flips first because the new page is built from it; this button is replaced
            // along with the old page.
            stemExpanded_ = !stemExpanded_;
            rebuild();
        });
        header->addTrailing(toggle);
    }
    auto* badge = new shared::LearningModeBadge(shape.modeLabel);
    badge->setContentsMargins(state_.pendingDirectoryGate ? 0 : 8, 0, state_.pendingDirectoryGate ? 0 : 8, 0);
    header->addTrailing(badge);
    scaffold->setHeader(header);
    scaffold->setContent(state_.pendingDirectoryGate ? buildGate() : buildProblem(shape));
    shown_ = scaffold;
    column_->addWidget(scaffold);
    // The request is cleared as it is read, so one press scrolls once and later rebuilds keep the
    // reader's place. It takes precedence over the kept position.
    if (std::exchange(revealAnswer_, false)) bringAnswerIntoViewAfterLayout();
    else if (keptScroll && *keptScroll > 0)
        if (auto* scroll = scaffold->findChild<QScrollArea*>(QStringLiteral("learning-problem-scroll"))) {
            auto* bar = scroll->verticalScrollBar();
            // A new page has no full scroll range yet, and a value set now would be cut to it.
            // Each range change therefore applies as much as fits: with 600 kept, a range of 400
            // scrolls to 400, then one of 900 to 600, and the handler disconnects. The connection
            // sits in a shared pointer because the handler needs it before connect() has returned
            // it.
            auto restore = std::make_shared<QMetaObject::Connection>();
            *restore = connect(bar, &QScrollBar::rangeChanged, bar, [bar, restore, value = *keptScroll](int, int max) {
                bar->setValue(std::min(value, max));
                if (max >= value) disconnect(*restore);
            });
        }
    // The new flow area may not be laid out yet, so the view's own height serves as a lower bound:
    // 1000 pixels allow a stem of 450. The next resize within the same layout uses the flow area's
    // height alone.
    if (stemBox_ && flowArea_) stemBox_->setMaximumHeight(int(0.45 * std::max(flowArea_->height(), height())));
}

// The opened answer and its grading buttons sit below the stem, which may
// fill the view. The new page's height settles over a few layouts (the
// stem's pictures and formulas size themselves as they load): each range
// change in the first moments scrolls the panel into view again.
void LearningProblemView::bringAnswerIntoViewAfterLayout() {
    auto* scroll = shown_->findChild<QScrollArea*>(QStringLiteral("learning-problem-scroll"));
    auto* panel = shown_->findChild<QWidget*>(QStringLiteral("learning-answer-panel"));
    // The flow layout has neither of the two, and then there is nothing to scroll.
    if (!scroll || !panel) return;
    // A later rebuild can delete both widgets while a callback is still waiting, so each is
    // checked when the callback runs. The panel is brought in with 16 pixels to spare above or
    // below.
    const auto reveal = [scroll = QPointer<QScrollArea>(scroll), panel = QPointer<QWidget>(panel)] {
        if (scroll && panel) scroll->ensureWidgetVisible(panel, 0, 16);
    };
    const auto follow = connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, panel, reveal);
    // Following ends after 1500 ms, so that later changes of height no longer pull the reader
    // back. With the panel as context, timer and connection end with it.
    QTimer::singleShot(kAnswerRevealSettleMs, panel, [follow] { disconnect(follow); });
    // Covers a page whose range does not change after this point and so would trigger no scroll.
    platform::async::addPostFrameCallback(reveal);
}

// Needs a pending gate, which it dereferences; rebuild() calls it only when there is one.
QWidget* LearningProblemView::buildGate() {
    const auto shape = problemViewShapeOf(state_, windowWidth());
    auto* body = new QWidget;
    auto* column = columnOf(body);
    if (shape.degraded) column->addWidget(new DegradeNotice(state_));
    auto* inner = new QWidget;
    auto* list = columnOf(inner, QMargins(16, 16, 16, 16));
    const QString guide = state_.pendingDirectoryGate->contentDelta();
    // A directory without a renderable guide shows just the start button.
    if (shared::hasRenderableDeltaContent(guide)) {
        list->addWidget(labelledCard(QStringLiteral("导学引导"), readonlyContent(guide, state_.learningSpectrumId)));
        list->addSpacing(24);
    }
    auto* start = new ui::Button(QStringLiteral("开始学习本板块"));
    start->setObjectName(QStringLiteral("learning-gate-start"));
    // Disabled while loading, so a second press cannot start the operation again.
    start->setEnabled(!state_.isLoading);
    connect(start, &QAbstractButton::clicked, this, [this] {
        runOnLearningPage(
            this, [](LearningPageNotifier& n, LearningContextPtr) { return n.markDirectoryPresentedAndReveal(); },
            "markDirectoryPresentedAndReveal");
    });
    list->addWidget(centred(start));
    list->addStretch(1);
    column->addWidget(scrolling(inner), 1);
    return body;
}

QWidget* LearningProblemView::buildPager(const ProblemViewShape& shape) {
    return new shared::ProblemIndexHeader(shape.problemNumber, shape.problemCount);
}

// The loading flag goes along with the content, so the section can tell a stem still on its way
// from one that is absent.
QWidget* LearningProblemView::buildContentCard() {
    const auto& content = state_.currentProblemContent;
    return new shared::ProblemContentSection(content ? std::optional<QString>(content->contentDelta()) : std::nullopt,
                                             state_.isLoading, state_.learningSpectrumId);
}

QWidget* LearningProblemView::buildProblem(const ProblemViewShape& shape) {
    // Both belong to the page being replaced. Only buildFlowArea() sets them again, so without a
    // flow the height limit finds nothing to act on.
    stemBox_ = nullptr;
    flowArea_ = nullptr;
    auto* body = new QWidget;
    auto* column = columnOf(body);
    if (shape.degraded) column->addWidget(new DegradeNotice(state_));
    // Without a flow, stem, answer and buttons scroll together. With one, the flow area takes the
    // free height and the controls stay fixed below it.
    if (!shape.showFlow) {
        auto* inner = new QWidget;
        auto* list = columnOf(inner, QMargins(16, 16, 16, 16));
        if (shape.problemCount > 0) {
            list->addWidget(buildPager(shape));
            list->addSpacing(16);
        }
        if (stemExpanded_) list->addWidget(buildContentCard());
        list->addSpacing(16);
        list->addWidget(buildAnswerPanel(shape));
        list->addStretch(1);
        auto* scroll = scrolling(inner);
        // rebuild() and bringAnswerIntoViewAfterLayout() find the area by this name; under another
        // name the kept position and the scroll to the answer are silently lost.
        scroll->setObjectName(QStringLiteral("learning-problem-scroll"));
        column->addWidget(scroll, 1);
        return body;
    }
    column->addWidget(buildFlowArea(shape), 1);
    auto* controls = new QWidget;
    auto* controlsColumn = columnOf(controls, QMargins(16, 8, 16, 16));
    // A pending grant takes the place of the usual next-step buttons.
    if (shape.grantPending) controlsColumn->addWidget(new ReviewWrongGrantPanel(state_));
    else controlsColumn->addWidget(buildNextStep(shape));
    column->addWidget(controls);
    return body;
}

QWidget* LearningProblemView::buildNextStep(const ProblemViewShape& shape) {
    // The state travels as a copy inside std::any, so the receiver must cast to exactly
    // LearningPageState.
    return new shared::LearningActionSelector(std::any(state_), shape.showUnderstandButtons, shape.hasPendingDraft);
}

// Used when there is no flow to draw. The cases run from least to most: no content, answer
// revealed, no answer to check, answer still closed, answer opened. Each returns its own panel.
QWidget* LearningProblemView::buildAnswerPanel(const ProblemViewShape& shape) {
    const auto& content = state_.currentProblemContent;
    const std::optional<QString> answer =
        content ? std::optional<QString>(content->finalAnswerDelta()) : std::nullopt;
    const bool meaningful = hasMeaningfulAnswerContent(answer);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("learning-answer-panel"));
    auto* column = columnOf(panel);
    const QString noAnswer = QStringLiteral("当前题目暂无可展示的答案内容。");
    // While loading, the panel stays empty, so the notice does not flash up before the content
    // arrives.
    if (!content && !state_.isShowAnswer) {
        if (!state_.isLoading) column->addWidget(new shared::ContentNotice(noAnswer));
        return panel;
    }
    if (state_.isShowAnswer) {
        if (state_.isLoading) {
            auto* skeleton = new shared::SkeletonBar(std::nullopt, 100, 6);
            skeleton->setObjectName(QStringLiteral("learning-answer-section-skeleton"));
            column->addWidget(skeleton);
            return panel;
        }
        if (meaningful) {
            column->addWidget(new shared::FinalAnswerSection(*answer));
            column->addSpacing(16);
        }
        column->addWidget(new shared::ContentNotice(noAnswer));
        column->addSpacing(24);
        column->addWidget(buildNextStep(shape));
        return panel;
    }
    // With nothing to compare against, the reader goes straight to the next step without the check
    // button.
    if (!meaningful) {
        column->addWidget(buildNextStep(shape));
        return panel;
    }
    // The next-step buttons are held back until the answer is opened, so the reader compares
    // before judging.
    if (!answerExpanded_) {
        auto* check = new ui::Button(QStringLiteral("核对答案"), ui::ButtonVariant::outline);
        check->setObjectName(QStringLiteral("learning-check-answer"));
        check->setEnabled(!state_.isLoading);
        connect(check, &QAbstractButton::clicked, this, [this] {
            // Both flags must be set before rebuild(): the first makes it build the opened answer,
            // the second makes it scroll there.
            answerExpanded_ = true;
            revealAnswer_ = true;
            rebuild();
        });
        column->addWidget(centred(check));
        return panel;
    }
    // Content is present from here on: its absence returned above, either with the answer hidden
    // or in the revealed branch.
    column->addWidget(new shared::FinalAnswerSection(*answer));
    if (!content->hasDetailedAnswer()) {
        column->addSpacing(16);
        column->addWidget(new shared::ContentNotice(QStringLiteral("该题暂无详细解析。")));
    }
    column->addSpacing(24);
    column->addWidget(buildNextStep(shape));
    return panel;
}

QWidget* LearningProblemView::buildFlowArea(const ProblemViewShape& shape) {
    auto notifier = container_.read(learningPageProvider.notifier());
    solution_flow::clues::ReadonlySolutionFlowViewInputs inputs;
    inputs.flow = shownFlowOf(state_);
    // Starts the drill-down and finishes without awaiting it. The token is captured by value
    // because the reference may end with this call, and the view is checked because the flow's
    // widget can report late.
    inputs.onDrill = [self = QPointer<LearningProblemView>(this)](const QString& token) -> QCoro::Task<> {
        if (self)
            runOnLearningPage(
                self, [token](LearningPageNotifier& n, LearningContextPtr c) { return n.drillDown(token, c); },
                "drillDown");
        co_return;
    };
    // The notifier remembers a viewport per problem, so a rebuild or a return to the problem opens
    // the flow where the reader left it. Nothing is saved before the first move.
    inputs.initialTransform = notifier->savedAnswerFlowViewport();
    // A weak pointer keeps the flow's widget from holding the notifier alive after the page has
    // released it; moves reported after that are dropped.
    std::weak_ptr<LearningPageNotifier> weak = notifier;
    inputs.onViewportChanged = [weak](const platform::geometry::Transform4& matrix) {
        if (auto held = weak.lock()) held->onAnswerFlowViewportChanged(matrix);
    };
    inputs.viewportKey = notifier->answerFlowViewportKey();
    if (state_.currentProblemContent) inputs.stemQuestion = state_.currentProblemContent->contentDelta();
    auto* flowPanel = new QWidget;
    // std::any takes a copy of the inputs, so every field has to be set before this line.
    columnOf(flowPanel, QMargins(16, 8, 16, 0))->addWidget(new shared::SolutionFlowEntryButton(std::any(inputs)), 1);

    auto* area = new QWidget;
    area->setObjectName(shape.wide ? QStringLiteral("learning-flow-split") : QStringLiteral("learning-flow-stacked"));
    flowArea_ = area;
    auto* column = columnOf(area);
    if (shape.wide) {
        // The extents are shares of at least 1100 pixels. At a window width of 1400 the left
        // region gets 476, the right the remaining 924, and neither goes below 308. Subtracting
        // gives the right region the rounding remainder, so both add up to the total.
        const int total = std::max(int(windowWidth()), 1100);
        auto* left = new QWidget;
        auto* list = columnOf(left, QMargins(16, 16, 16, 8));
        if (shape.problemCount > 0) {
            list->addWidget(buildPager(shape));
            list->addSpacing(16);
        }
        // Shown whatever stemExpanded_ says, since this layout has no toggle.
        list->addWidget(buildContentCard());
        list->addStretch(1);
        auto* split = new ui::ResizableSplit(Qt::Horizontal);
        const int leftExtent = int(0.34 * total);
        split->addRegion(scrolling(left), leftExtent, int(0.22 * total));
        split->addRegion(flowPanel, total - leftExtent, int(0.22 * total));
        column->addWidget(split, 1);
        return area;
    }
    if (shape.problemCount > 0) {
        auto* pager = new QWidget;
        columnOf(pager, QMargins(16, 16, 16, 0))->addWidget(buildPager(shape));
        column->addWidget(pager);
    }
    // The stem scrolls in a box of its own, whose height is capped through stemBox_, so a long one
    // cannot push the flow off the page.
    if (stemExpanded_) {
        auto* inner = new QWidget;
        columnOf(inner, QMargins(16, 8, 16, 8))->addWidget(buildContentCard());
        auto* box = scrolling(inner);
        box->setObjectName(QStringLiteral("learning-stacked-stem"));
        stemBox_ = box;
        column->addWidget(box);
    }
    // The stretch gives the flow whatever height the pager and the stem leave.
    column->addWidget(flowPanel, 1);
    return area;
}

}  // namespace learning::page
