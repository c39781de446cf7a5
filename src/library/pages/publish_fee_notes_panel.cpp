/*
 * Draws a header row that folds a block of notes open and shut. A click or key on the header
 * reaches toggle through the event filter; toggle flips expanded_ and sends progress_ towards 1 or
 * 0, and each step of the animation calls follow, which turns the chevron and sets the height of
 * the clip around the text. progress_ runs linearly in time and the curve is applied when it is
 * read, so follow and shownShare agree on the share shown.
 */
#include "library/pages/publish_fee_notes_panel.h"

#include "platform/ui/cubic_curve.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/turning_chevron.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace library::pages {
namespace {

namespace ui = platform::ui;

// The time for the whole way; toggle scales it down when the animation starts from somewhere in
// between.
constexpr auto kDuration = std::chrono::milliseconds(280);
constexpr ui::CubicCurve kCurve(0.42, 0.0, 0.58, 1.0);
// These margins are used twice, in the clip's layout and in the height follow computes, and the
// two must match or the open body is cut off or leaves a gap.
constexpr int kBodyLeft = 8;
constexpr int kBodyTop = 4;
constexpr int kBodyBottom = 4;

const QStringList& noteLines() {
    static const QStringList lines{
        QStringLiteral("• 积分可用于制作、媒体、AI 等费用；购买的额度不足时，请先充值再继续。"),
        QStringLiteral("• 发布操作本身不收费。制作费在同步时收取，编辑阶段显示的是估算值；同步后以系统精算值为准。"),
        QStringLiteral("• 每月免费额度可抵扣同步制作费与媒体上传费，不含 AI 生成题谱的费用；超出部分按价目表从余额（额度或积分）中扣除。"),
    };
    return lines;
}

}  // namespace

PublishFeeNotesPanel::PublishFeeNotesPanel(QWidget* parent)
    : Themed(parent), progress_([this](double progress) { follow(progress); }) {
    setObjectName(QStringLiteral("publish-fee-notes"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("publish-fee-notes-header"));
    header_->setCursor(Qt::PointingHandCursor);
    header_->setFocusPolicy(Qt::TabFocus);
    // A plain widget has no clicked signal, so the header's mouse and key events are picked up in
    // eventFilter.
    header_->installEventFilter(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(8);
    auto* icon = new ui::IconView(QStringLiteral("payments"), 18);
    row->addWidget(icon);
    auto* title = new ui::Label(QStringLiteral("费用与积分说明"), ui::TextRole::bodyMedium);
    title->setWeight(600);
    row->addWidget(title, 1);
    chevron_ = new ui::TurningChevron(20);
    row->addWidget(chevron_);
    column->addWidget(header_);

    // The body lives in a clip whose height follows the animation.
    clip_ = new QWidget;
    clip_->setObjectName(QStringLiteral("publish-fee-notes-body"));
    auto* inner = new QVBoxLayout(clip_);
    inner->setContentsMargins(kBodyLeft, kBodyTop, 0, kBodyBottom);
    inner->setAlignment(Qt::AlignTop);
    notes_ = new ui::Label(QString(), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    notes_->setPixelSize(13);
    notes_->setWordWrap(true);
    notes_->setTextFormat(Qt::RichText);
    QString html;
    // Each note becomes its own paragraph, because the line height can be set in rich text only.
    // The text is escaped first so that its characters are shown literally.
    for (const auto& line : noteLines())
        html += QStringLiteral("<p style=\"margin:0; line-height:145%\">") + line.toHtmlEscaped() + QStringLiteral("</p>");
    notes_->setText(html);
    inner->addWidget(notes_);
    // Matches the collapsed start, with expanded_ false, until the first toggle.
    clip_->setFixedHeight(0);
    clip_->hide();
    column->addWidget(clip_);
}

QString PublishFeeNotesPanel::notesText() const { return noteLines().join(QLatin1Char('\n')); }

double PublishFeeNotesPanel::shownShare() const { return kCurve.at(progress_.value()); }

void PublishFeeNotesPanel::toggle() {
    // Flipped before the animation starts, because follow reads expanded_ to tell an opening body
    // at progress 0 from a closed one.
    expanded_ = !expanded_;
    // Collapsing from progress 0.25 leaves 0.25 of the way, so 280 ms becomes 70 ms; expanding
    // again from there would take 210 ms.
    const double remaining = expanded_ ? 1.0 - progress_.value() : progress_.value();
    // A reversal midway takes only the way back, as a controller would.
    progress_.animateTo(expanded_ ? 1.0 : 0.0,
                        std::chrono::milliseconds(static_cast<long long>(std::lround(kDuration.count() * remaining))));
}

void PublishFeeNotesPanel::follow(double progress) {
    chevron_->setTurn(progress);
    const double share = kCurve.at(progress);
    // Progress 0 hides the clip only when collapsing; at the start of an expansion the clip is
    // shown with height 0.
    const bool gone = !expanded_ && progress <= 0.0;
    int height = 0;
    if (!gone) {
        // A clip that has not been laid out yet may have no usable width, so the panel's own width
        // stands in for it, and 1 is the floor.
        const int width = std::max(1, clip_->width() > 1 ? clip_->width() : this->width());
        // The text wraps, so its height depends on the width left after the margin. A text 100
        // high gives 100 + 4 + 4 = 108, and a share of 0.5 shows 54 of it.
        const int full = notes_->heightForWidth(width - kBodyLeft) + kBodyTop + kBodyBottom;
        height = static_cast<int>(std::lround(full * share));
    }
    // Compared before the setters below overwrite the old values, so heightChanged stays silent
    // when a step or a resize alters nothing.
    const bool changed = height != clip_->height() || clip_->isHidden() != gone;
    clip_->setFixedHeight(height);
    clip_->setVisible(!gone);
    if (changed) emit heightChanged();
}

void PublishFeeNotesPanel::resizeEvent(QResizeEvent* event) {
    Themed::resizeEvent(event);
    // A new width rewraps the notes, so the height is measured again at the current progress; a
    // hidden body is measured when it next opens.
    if (clip_->isVisible()) follow(progress_.value());
}

bool PublishFeeNotesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_) {
        // The header still receives the release when the pointer has been dragged off it, so the
        // position is checked and such a release does not toggle.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            header_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            toggle();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                toggle();
                return true;
            }
        }
    }
    return Themed::eventFilter(watched, event);
}

}  // namespace library::pages
