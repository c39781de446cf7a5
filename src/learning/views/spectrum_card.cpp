#include "learning/views/spectrum_card.h"

#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace learning::views {

namespace {

constexpr qreal kUnboundedCover = 292.5;

// The cover until a picture is shown: a soft panel in the primary colour
// with the spectrum's icon.
class CoverPlaceholder : public platform::ui::Themed<QWidget> {
public:
    using Themed::Themed;

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& colors = theme().colors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        fill.setColorAt(0, platform::ui::withOpacity(colors.primary, 0.18));
        fill.setColorAt(1, platform::ui::withOpacity(colors.primary, 0.06));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        platform::ui::paintIcon(painter, QRectF(rect()), QStringLiteral("account_tree"),
                                platform::ui::withOpacity(colors.primary, 0.55), std::min(48.0, height() * 0.4));
    }
};

}  // namespace

qreal spectrumCoverHeight(std::optional<qreal> maxHeight) {
    if (!maxHeight) return kUnboundedCover;
    return std::clamp(*maxHeight - 120, 80.0, kUnboundedCover);
}

SpectrumCard::SpectrumCard(std::optional<SpectrumCardContent> content, std::function<void()> onActivated,
                           QWidget* parent)
    : Themed(parent), onActivated_(content ? std::move(onActivated) : std::function<void()>()) {
    setFocusPolicy(Qt::StrongFocus);
    if (onActivated_) setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    cover_ = new CoverPlaceholder;
    cover_->setObjectName(QStringLiteral("spectrum_card_placeholder"));
    column->addWidget(cover_);
    title_ = new platform::ui::Label(QStringLiteral("题谱 ") + (content ? content->name : QString()),
                                     platform::ui::TextRole::titleMedium);
    title_->setMaxLines(2);
    column->addWidget(title_);
    if (content && !content->description.trimmed().isEmpty()) {
        auto* description = new platform::ui::Label(content->description, platform::ui::TextRole::bodyMedium,
                                                    platform::ui::ColorRole::mutedForeground);
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        description->setMaxLines(4);
        column->addWidget(description);
    }
    title_->setTextFormat(Qt::PlainText);
    column->addStretch();
}

void SpectrumCard::resizeEvent(QResizeEvent*) {
    cover_->setFixedHeight(int(spectrumCoverHeight(parentWidget() ? std::optional<qreal>(parentWidget()->height())
                                                                  : std::nullopt)));
}

void SpectrumCard::paintEvent(QPaintEvent*) {
    const auto& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colors.border, theme.metrics.borderWidth));
    painter.setBrush(theme.colors.card);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    if (hasFocus()) platform::ui::paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 16, theme);
}

void SpectrumCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
}

void SpectrumCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SpectrumCard::activate() {
    if (onActivated_) onActivated_();
}

}  // namespace learning::views
