/*
 * Shows a cover in one box whose single content widget is swapped as loading goes on. setSource
 * stores the inputs, takes a new request number and either shows the placeholder or starts askUrl,
 * which puts up a skeleton, awaits the address and then brings in the picture. Late answers are
 * told by their request number and dropped. An address call that threw is remembered in
 * addressFailed_, and showEvent then asks again.
 */
#include "learning/views/spectrum_cover_view.h"

#include "app/shared_views/skeletons.h"
#include "platform/async/unawaited.h"
#include "platform/ui/icons.h"

#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace learning::views {

namespace {

// The cover without a picture: a soft panel in the primary colour, or the
// muted fill, with an icon.
class CoverPlaceholder : public platform::ui::Themed<QWidget> {
public:
    CoverPlaceholder(SpectrumCoverLook::PlaceholderFill fill, QString icon, qreal size, qreal radius)
        : fill_(fill), icon_(std::move(icon)), size_(size), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& colors = theme().colors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor iconColor = colors.mutedForeground;
        if (fill_ == SpectrumCoverLook::PlaceholderFill::primarySoft) {
            QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
            gradient.setColorAt(0, platform::ui::withOpacity(colors.primary, 0.18));
            gradient.setColorAt(1, platform::ui::withOpacity(colors.primary, 0.06));
            painter.setBrush(gradient);
            iconColor = platform::ui::withOpacity(colors.primary, 0.55);
        } else if (fill_ == SpectrumCoverLook::PlaceholderFill::muted) {
            painter.setBrush(colors.muted);
        }
        if (fill_ != SpectrumCoverLook::PlaceholderFill::none) painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
        // The icon takes at most 0.6 of the height: a size of 50 in a box 60 high is drawn at 36.
        platform::ui::paintIcon(painter, QRectF(rect()), icon_, iconColor, std::min(size_, height() * 0.6));
    }

private:
    SpectrumCoverLook::PlaceholderFill fill_;
    QString icon_;
    qreal size_;
    qreal radius_;
};

}  // namespace

SpectrumCoverView::SpectrumCoverView(SpectrumCoverLook look, QWidget* parent)
    : Themed<QWidget>(parent), look_(std::move(look)) {
    if (look_.failedIcon.isEmpty()) look_.failedIcon = platform::ui::icons::errorOutline;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    showPlaceholder(look_.placeholderIcon, look_.placeholderIconSize);
}

// Replaces what is shown. The old content is deleted at once; content_ is a QPointer, so one
// already gone is simply null. An empty alignment lets the new widget fill the box.
void SpectrumCoverView::display(QWidget* content, Qt::Alignment alignment) {
    delete content_;
    content_ = content;
    static_cast<QVBoxLayout*>(layout())->addWidget(content, 1, alignment);
    content->show();
}

void SpectrumCoverView::showPlaceholder(const QString& icon, qreal size) {
    auto* placeholder = new CoverPlaceholder(look_.placeholderFill, icon, size, look_.radius);
    placeholder->setObjectName(look_.placeholderKey);
    // Which icon it shows, for whoever checks the view.
    placeholder->setProperty("icon", icon);
    placeholder->setProperty("iconSize", size);
    display(placeholder);
}

void SpectrumCoverView::setSource(SpectrumCoverSource source) {
    // sameInputs leaves loadUrl out, so a new function alone starts no request.
    if (source_ && source_->sameInputs(source)) return;
    source_ = source;
    // Raised for sources without a cover too, so a call still running for the earlier source finds
    // its number outdated: request 1 answers, requests_ is 2, and nothing is shown.
    const int request = ++requests_;
    addressFailed_ = false;
    if (!source.hasCover || !source.spectrumId || !source.loadUrl) {
        showPlaceholder(look_.placeholderIcon, look_.placeholderIconSize);
        return;
    }
    platform::async::startDetached(askUrl(std::move(source), request), QStringLiteral("spectrum cover"));
}

QCoro::Task<> SpectrumCoverView::askUrl(SpectrumCoverSource source, int request) {
    auto* skeleton = new app::shared_views::SkeletonBar(
        look_.skeletonSize ? std::optional<qreal>(look_.skeletonSize->width()) : std::nullopt,
        look_.skeletonSize ? look_.skeletonSize->height() : 0, look_.skeletonRadius);
    if (!look_.skeletonSize) skeleton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    skeleton->setObjectName(look_.skeletonKey);
    display(skeleton, look_.skeletonSize ? Qt::AlignCenter : Qt::Alignment());
    QPointer<SpectrumCoverView> self(this);
    std::optional<QString> url;
    bool failed = false;
    try {
        url = co_await source.loadUrl(*source.spectrumId);
    } catch (...) {
        // A failed address shows the placeholder; the view stays usable.
        failed = true;
    }
    // The view may be destroyed or given another source during the await. self is tested first,
    // since requests_ is a member and cannot be read once the view is gone.
    if (!self || request != requests_) co_return;
    addressFailed_ = failed;
    if (!url || url->trimmed().isEmpty()) {
        showPlaceholder(look_.placeholderIcon, look_.noAddressIconSize);
        co_return;
    }
    auto* picture = new app::shared_views::NetworkImage(QUrl(*url));
    picture->setCornerRadius(look_.radius);
    picture->setFit(look_.fit);
    if (picture->state() == app::shared_views::NetworkImageState::loaded) {
        display(picture);
        co_return;
    }
    // The skeleton stands while the bytes come; the picture takes its place.
    picture->hide();
    // The view owns the hidden picture from here on, so it goes with the view if no state change
    // comes.
    picture->setParent(this);
    connect(picture, &app::shared_views::NetworkImage::stateChanged, this,
            [this, picture, request](app::shared_views::NetworkImageState state) {
                // This picture belongs to an outdated request. deleteLater is used because the
                // picture is still sending the signal that runs this code.
                if (request != requests_) {
                    picture->deleteLater();
                    return;
                }
                if (state == app::shared_views::NetworkImageState::loaded) {
                    display(picture);
                } else {
                    picture->deleteLater();
                    showPlaceholder(look_.failedIcon, look_.failedIconSize);
                }
            });
}

void SpectrumCoverView::showEvent(QShowEvent* event) {
    Themed<QWidget>::showEvent(event);
    if (!addressFailed_ || !source_) return;
    auto source = *source_;
    // Cleared so that setSource does not take the same inputs as already asked. Only a call that
    // threw gets here; a blank address or a picture that failed does not set addressFailed_.
    source_.reset();
    setSource(std::move(source));
}

}  // namespace learning::views
