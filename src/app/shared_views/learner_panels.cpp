/*
 * Builds the widgets of the learning page, the read-only lecture page and a search placeholder,
 * mostly as fixed trees assembled in their constructors. Sections with rich content or actions ask
 * sharedViewFactories for the inner view and pass the result, or null when the factory is unset,
 * through orEmptySlot together with the slot's name. PaddedPanel and titledCard supply the common
 * card framing. ProblemIndexHeader and LearningModeOption also recolour themselves on a theme
 * change, and LearningModeOption alone handles pointer and key input.
 */
#include "app/shared_views/learner_panels.h"

#include "app/shared_views/bare_column.h"
#include "app/shared_views/shared_view_factories.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/ui/badge.h"
#include "platform/ui/card.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/page_scaffold.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace app::shared_views {

namespace ui = platform::ui;

namespace {


// A card with a title over one padded body.
ui::Card* titledCard(const QString& title, QWidget* body) {
    // The card starts without a parent; the caller has to put it in a layout, which gives it an
    // owner.
    auto* card = new ui::Card();
    card->setTitle(title);
    card->setContent(body);
    return card;
}

}  // namespace

PaddedPanel::PaddedPanel(QWidget* child, QMargins inset, QWidget* parent)
    : Themed<QWidget>(parent), card_(new ui::Card()) {
    bareColumn(this)->addWidget(card_);
    card_->setPadding(inset);
    card_->setContent(child);
}

ContentNotice::ContentNotice(const QString& text, QWidget* parent)
    : PaddedPanel(new ui::Label(text, ui::TextRole::bodyMedium), QMargins(8, 8, 8, 8), parent) {
    setObjectName(QStringLiteral("content-notice"));
}

FinalAnswerSection::FinalAnswerSection(const QString& finalAnswerDelta, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("final-answer-section"));
    const auto& factory = sharedViewFactories().readonlyDeltaViewer;
    // The factory is tested before the call because invoking an empty std::function throws. The
    // other factory slots here follow the same pattern.
    QWidget* viewer = orEmptySlot(factory ? factory(finalAnswerDelta, true) : nullptr, "readonlyDeltaViewer");
    bareColumn(this)->addWidget(titledCard(QStringLiteral("最终答案"), new PaddedPanel(viewer)));
}

ProblemContentSection::ProblemContentSection(std::optional<QString> stemDelta, bool loading,
                                             std::int64_t learningSpectrumId, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("problem-content-section"));
    auto* column = bareColumn(this);
    // The stem decides before the loading flag does. Without a stem, loading picks the skeleton
    // and not loading picks the failure text; with one, the content shows even if loading is still
    // true. An empty string counts as a stem, since only a missing optional enters this branch.
    if (!stemDelta) {
        if (!loading) {
            column->addWidget(new PaddedPanel(new ui::Label(QStringLiteral("题目内容加载失败"))));
            return;
        }
        // The skeleton sits under the same card title as the loaded stem, so the heading reads the
        // same in both states.
        auto* skeleton = new SkeletonBar(std::nullopt, 120, 6);
        skeleton->setObjectName(QStringLiteral("learning-problem-content-skeleton"));
        column->addWidget(titledCard(QStringLiteral("题目内容"), new PaddedPanel(skeleton)));
        return;
    }
    const auto& factory = sharedViewFactories().readonlyRichContent;
    QWidget* content =
        orEmptySlot(factory ? factory(*stemDelta, true, learningSpectrumId, true) : nullptr, "readonlyRichContent");
    column->addWidget(titledCard(QStringLiteral("题目内容"), new PaddedPanel(content)));
}

namespace {
// Clips its one child to rounded corners.
class RoundedClip : public QWidget {
public:
    RoundedClip(QWidget* child, qreal radius) : radius_(radius) {
        bareColumn(this)->addWidget(child);
    }

protected:
    // The mask is in widget pixels, so it has to be rebuilt for each new size. The path is rounded
    // to an integer polygon for the region, which makes the clip edge follow whole pixels without
    // antialiasing.
    void resizeEvent(QResizeEvent*) override {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius_, radius_);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    qreal radius_;
};
}  // namespace

SolutionFlowEntryButton::SolutionFlowEntryButton(std::any flowViewInputs, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("solution-flow-entry"));
    auto* column = bareColumn(this);
    auto* title = new ui::Label(QStringLiteral("途衡"), ui::TextRole::bodyMedium, ui::ColorRole::foreground);
    title->setPixelSize(14);
    title->setWeight(500);
    column->addWidget(title);
    column->addSpacing(6);
    const auto& factory = sharedViewFactories().readonlySolutionFlowView;
    QWidget* flow = orEmptySlot(factory ? factory(flowViewInputs) : nullptr, "readonlySolutionFlowView");
    // Empty margins let the flow view reach the card's edges, so RoundedClip has to cut its
    // corners. The stretch of 1 gives the panel the height left under the title.
    column->addWidget(new PaddedPanel(new RoundedClip(flow, 8), QMargins()), 1);
}

// Both operands become double before the division, as integer division would give 0 for every
// unfinished set. For example, 3 of 8 gives 0.375, 9 of 8 is clamped to 1 and -1 of 8 to 0. A
// total of zero or less returns 0 without dividing.
double problemProgress(int current, int total) {
    if (total <= 0) {
        return 0;
    }
    return std::clamp(static_cast<double>(current) / static_cast<double>(total), 0.0, 1.0);
}

ProblemIndexHeader::ProblemIndexHeader(int current, int total, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("problem-index-header"));
    auto* column = bareColumn(this);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    // The label and the badge show the numbers as passed, without the clamping of the bar: 9 of 8
    // reads "9 / 8" over a full bar.
    label_ = new ui::Label(QStringLiteral("题目 %1 / %2").arg(current).arg(total));
    label_->setObjectName(QStringLiteral("problem-index-label"));
    label_->setPixelSize(14);
    // Called once label_ exists, because the override dereferences it. A call made by the base
    // constructor would not reach this override, so the first colour has to be set here.
    themeChanged();
    row->addWidget(label_, 1);
    auto* badge = new ui::Badge(QStringLiteral("%1/%2").arg(current).arg(total), ui::BadgeVariant::secondary);
    badge->setObjectName(QStringLiteral("problem-index-badge"));
    row->addWidget(badge);
    column->addLayout(row);
    // Without a positive total there is no share to show, so the bar and its spacing are left out.
    if (total > 0) {
        column->addSpacing(8);
        auto* bar = new QProgressBar();
        bar->setObjectName(QStringLiteral("problem-index-progress"));
        // QProgressBar takes integers, so the share is scaled to thousandths: 1 of 3 becomes 333.
        bar->setRange(0, 1000);
        bar->setValue(qRound(problemProgress(current, total) * 1000));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        column->addWidget(bar);
    }
}

void ProblemIndexHeader::themeChanged() {
    Themed<QWidget>::themeChanged();
    // A colour computed from the theme is a fixed value, so it has to be worked out again after
    // each theme change.
    label_->setColor(ui::withOpacity(theme().colors.foreground, 0.7));
}

LearningModeBadge::LearningModeBadge(const QString& label, QWidget* parent) : Themed<QWidget>(parent) {
    bareColumn(this)->addWidget(new ui::Badge(label, ui::BadgeVariant::secondary));
}

// With both flags set the result is continueOnly; selfEvaluate alone gives selfEvaluate, and
// neither gives next.
LearningAction learningActionOf(bool selfEvaluate, bool continueOnly) {
    if (continueOnly) {
        return LearningAction::continueOnly;
    }
    return selfEvaluate ? LearningAction::selfEvaluate : LearningAction::next;
}

// The action is settled once, at construction, and the matching view is built for it. A host whose
// flags change needs a new selector.
LearningActionSelector::LearningActionSelector(std::any learningState, bool selfEvaluate, bool continueOnly,
                                               QWidget* parent)
    : QWidget(parent), action_(learningActionOf(selfEvaluate, continueOnly)) {
    const auto& factories = sharedViewFactories();
    QWidget* view = nullptr;
    if (action_ == LearningAction::selfEvaluate) {
        view = orEmptySlot(factories.selfEvaluationBar ? factories.selfEvaluationBar(learningState) : nullptr,
                           "selfEvaluationBar");
    } else {
        // Continuing and moving on share one button factory, and this flag tells it which of the
        // two is meant.
        const bool continuing = action_ == LearningAction::continueOnly;
        view = orEmptySlot(
            factories.singleNextButton ? factories.singleNextButton(learningState, continuing) : nullptr,
            "singleNextButton");
    }
    bareColumn(this)->addWidget(view);
}

LearningModeOption::LearningModeOption(Options options, QWidget* parent)
    : Themed<QWidget>(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("learning-mode-option"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    auto* icon = new ui::IconView(options_.icon, 30);
    // Kept as a plain QWidget pointer. themeChanged casts it back to IconView without a check, so
    // whatever is stored here must remain an IconView.
    icon_ = icon;
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    title_ = new ui::Label(options_.title, ui::TextRole::bodyMedium);
    title_->setWeight(600);
    // The title gives way before the badge does.
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    title_->setMinimumWidth(0);
    titleRow->addWidget(title_);
    if (options_.badge) {
        titleRow->addWidget(new ui::Badge(*options_.badge, ui::BadgeVariant::primary));
    }
    // The stretch takes up the spare width, which keeps the badge next to the title instead of at
    // the far edge.
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    auto* description = new ui::Label(options_.description, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    description->setWordWrap(true);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    // This must follow the addLayout call above. The title, badge and description get this widget
    // as their parent when their layout joins the row; searched for earlier, they would be missed
    // and would take the mouse events meant for the card. A child added later needs the attribute
    // set on its own.
    for (auto* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Sets the first colours, and needs both icon_ and title_ to exist.
    themeChanged();
}

void LearningModeOption::themeChanged() {
    Themed<QWidget>::themeChanged();
    const auto& colors = theme().colors;
    static_cast<ui::IconView*>(icon_)->setColor(options_.highlighted ? colors.primary : colors.mutedForeground);
    title_->setColor(options_.highlighted ? colors.primary : colors.foreground);
}

// Highlighting is decided first, then hover. A highlighted card is tinted with the primary colour
// at 0.07, or 0.12 under the pointer; any other card switches between the plain background and the
// secondary colour.
QColor LearningModeOption::backgroundColor() const {
    const auto& colors = theme().colors;
    if (options_.highlighted) {
        return ui::withOpacity(colors.primary, hovered_ ? 0.12 : 0.07);
    }
    return hovered_ ? colors.secondary : colors.background;
}

void LearningModeOption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(QRectF(rect()), theme().metrics.radius, theme().metrics.radius);
}

void LearningModeOption::enterEvent(QEnterEvent*) {
    // backgroundColor reads this flag while painting, so each change needs a repaint to become
    // visible.
    hovered_ = true;
    update();
}

void LearningModeOption::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void LearningModeOption::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the card cancels the tap, and a missing callback makes the card inert. No
    // member is touched after the callback returns.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && options_.onTap) {
        options_.onTap();
    }
}

void LearningModeOption::keyPressEvent(QKeyEvent* event) {
    // Without a callback, Enter goes on to the base class like any other key. Space is not treated
    // as activation here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && options_.onTap) {
        options_.onTap();
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

SectionLectureCard::SectionLectureCard(const QString& title, const QString& lectureDelta,
                                       std::int64_t learningSpectrumId, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("section-lecture-card"));
    auto* scaffold = new ui::PageScaffold();
    auto* header = new ui::PageHeader(title);
    header->titleLabel()->setMaxLines(2);
    header->addLeading(new AppBackButton());
    header->addTrailing(new ui::Badge(QStringLiteral("查阅"), ui::BadgeVariant::secondary));
    scaffold->setHeader(header);
    auto* scroll = new QScrollArea();
    // The body follows the viewport's width, so its content is laid out to fit that width and
    // grows downwards.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget();
    auto* column = bareColumn(body);
    // The text is tested for something to show, not just for being empty, and the notice takes the
    // place of a blank card otherwise.
    if (hasRenderableDeltaContent(lectureDelta)) {
        const auto& factory = sharedViewFactories().readonlyRichContent;
        QWidget* content = orEmptySlot(factory ? factory(lectureDelta, true, learningSpectrumId, false) : nullptr,
                                       "readonlyRichContent");
        column->addWidget(titledCard(QStringLiteral("精讲内容"), new PaddedPanel(content)));
    } else {
        column->addWidget(new PaddedPanel(new ui::Label(QStringLiteral("该精讲暂无可展示的内容。"))));
    }
    // Keeps short content at the top instead of spreading it over the page's height.
    column->addStretch(1);
    scroll->setWidget(body);
    scaffold->setContent(scroll);
    bareColumn(this)->addWidget(scaffold);
}

namespace {
// A line one pixel high whose width comes from the layout. The colour is read at paint time, so a
// repaint picks up a new theme.
class FullWidthDivider : public ui::Themed<QWidget> {
public:
    FullWidthDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), theme().colors.border);
    }
};
}  // namespace

SpectrumSearchSkeleton::SpectrumSearchSkeleton(QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("search-spectrum-skeleton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = bareColumn(this);
    for (int i = 0; i < 6; ++i) {
        // Dividers go between tiles only, so six tiles get five of them and none sits above the
        // first.
        if (i > 0) {
            column->addWidget(new FullWidthDivider());
        }
        auto* tile = new ui::ListTile();
        tile->setObjectName(QStringLiteral("search-spectrum-skeleton-tile-") + QString::number(i));
        tile->setTitleWidget(new SkeletonLine(140, 14));
        tile->setSubtitleWidget(new SkeletonLine(200, 10));
        tile->setTrailing(new SkeletonLine(16, 14));
        // The tiles are placeholders, and a disabled Qt widget receives no mouse or key input.
        tile->setEnabled(false);
        column->addWidget(tile);
    }
    // Spare height collects below the last tile, which keeps the tiles from being stretched.
    column->addStretch(1);
}

// Qt paints a parent before its children, so this faint rounded panel lies behind the tiles and
// dividers.
void SpectrumSearchSkeleton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::withOpacity(theme().colors.secondary, 0.08));
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

}  // namespace app::shared_views
