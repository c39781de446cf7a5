#include "learning/views/spectrum_card.h"

#include "app/shared_views/network_image.h"
#include "app/shared_views/skeletons.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace learning::views {

namespace {

constexpr qreal kUnboundedCover = 292.5;

// The cover without a picture: a soft panel in the primary colour with an
// icon (the spectrum's, or the error icon when the picture failed).
class CoverPlaceholder : public platform::ui::Themed<QWidget> {
public:
    CoverPlaceholder(QString icon, qreal size) : icon_(std::move(icon)), size_(size) {}
    [[nodiscard]] const QString& icon() const { return icon_; }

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
        platform::ui::paintIcon(painter, QRectF(rect()), icon_, platform::ui::withOpacity(colors.primary, 0.55),
                                std::min(size_, height() * 0.6));
    }

private:
    QString icon_;
    qreal size_;
};

// The cover's box: as wide as the card allows up to 520, centred. What it
// shows rounds its own corners with radius 14, anti-aliased.
class CoverBox : public QWidget {
public:
    CoverBox() {
        setObjectName(QStringLiteral("spectrum_card_cover"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        setMaximumWidth(520);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setContent(QWidget* content) {
        delete content_;
        content_ = content;
        layout()->addWidget(content);
    }

private:
    QPointer<QWidget> content_;
};

constexpr auto kPlaceholderIcon = "account_tree";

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
    cover_ = new CoverBox;
    // Centred with stretches around it: an aligned item would not grow.
    auto* coverRow = new QHBoxLayout;
    coverRow->addStretch(1);
    coverRow->addWidget(cover_, 1000);
    coverRow->addStretch(1);
    column->addLayout(coverRow);
    showPlaceholder(QString::fromLatin1(kPlaceholderIcon), 50);
    title_ = new platform::ui::Label(QStringLiteral("题谱 ") + (content ? content->name : QString()),
                                     platform::ui::TextRole::titleMedium);
    title_->setMaxLines(2);
    titleRow_ = new QHBoxLayout;
    titleRow_->setSpacing(8);
    titleRow_->addWidget(title_, 1);
    column->addLayout(titleRow_);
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

void SpectrumCard::setTrailing(QWidget* trailing) {
    delete trailing_;
    trailing_ = trailing;
    if (trailing) titleRow_->addWidget(trailing, 0, Qt::AlignVCenter);
}

void SpectrumCard::showCover(QWidget* content) {
    coverContent_ = content;
    static_cast<CoverBox*>(cover_)->setContent(content);
}

void SpectrumCard::showPlaceholder(const QString& icon, qreal size) {
    auto* placeholder = new CoverPlaceholder(icon, size);
    placeholder->setObjectName(QStringLiteral("spectrum_card_placeholder"));
    // Which icon it shows, for whoever checks the card.
    placeholder->setProperty("icon", icon);
    placeholder->setProperty("iconSize", size);
    showCover(placeholder);
}

void SpectrumCard::setCoverSource(SpectrumCoverSource source) {
    if (coverSource_ && coverSource_->sameInputs(source)) return;
    coverSource_ = source;
    const int request = ++coverRequests_;
    coverAddressFailed_ = false;
    if (!source.hasCover || !source.spectrumId || !source.loadUrl) {
        showPlaceholder(QString::fromLatin1(kPlaceholderIcon), 50);
        return;
    }
    platform::async::startDetached(askCoverUrl(std::move(source), request), QStringLiteral("spectrum cover"));
}

QCoro::Task<> SpectrumCard::askCoverUrl(SpectrumCoverSource source, int request) {
    auto* skeleton = new app::shared_views::SkeletonBar(std::nullopt, 0, 14);
    skeleton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    skeleton->setObjectName(QStringLiteral("spectrum_card_cover_skeleton"));
    showCover(skeleton);
    QPointer<SpectrumCard> self(this);
    std::optional<QString> url;
    bool failed = false;
    try {
        url = co_await source.loadUrl(*source.spectrumId);
    } catch (...) {
        // A failed address shows the placeholder; the card stays usable.
        failed = true;
    }
    if (!self || request != coverRequests_) co_return;
    coverAddressFailed_ = failed;
    if (!url || url->trimmed().isEmpty()) {
        showPlaceholder(QString::fromLatin1(kPlaceholderIcon), 48);
        co_return;
    }
    auto* picture = new app::shared_views::NetworkImage(QUrl(*url));
    picture->setCornerRadius(14);
    if (picture->state() == app::shared_views::NetworkImageState::loaded) {
        showCover(picture);
        co_return;
    }
    // The skeleton stands while the bytes come; the picture takes its place.
    picture->hide();
    picture->setParent(this);
    connect(picture, &app::shared_views::NetworkImage::stateChanged, this,
            [this, picture, request](app::shared_views::NetworkImageState state) {
                if (request != coverRequests_) {
                    picture->deleteLater();
                    return;
                }
                if (state == app::shared_views::NetworkImageState::loaded) {
                    showCover(picture);
                    picture->show();
                } else {
                    picture->deleteLater();
                    showPlaceholder(platform::ui::icons::errorOutline, 48);
                }
            });
}

void SpectrumCard::showEvent(QShowEvent* event) {
    platform::ui::Themed<QWidget>::showEvent(event);
    if (!coverAddressFailed_ || !coverSource_) return;
    auto source = *coverSource_;
    coverSource_.reset();
    setCoverSource(std::move(source));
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
