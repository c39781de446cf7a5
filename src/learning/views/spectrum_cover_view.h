#pragma once

#include "app/shared_views/network_image.h"
#include "learning/views/spectrum_cover_url.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace learning::views {

// How one view shows its cover in each state: what stands in without a
// picture, the skeleton's key and size, the icons and how the picture fits.
struct SpectrumCoverLook {
    enum class PlaceholderFill { primarySoft, muted, none };

    QString placeholderKey = QStringLiteral("spectrum_card_placeholder");
    PlaceholderFill placeholderFill = PlaceholderFill::primarySoft;
    QString placeholderIcon = QStringLiteral("account_tree");
    qreal placeholderIconSize = 50;  // no cover to ask for
    qreal noAddressIconSize = 50;    // asked, and no address came
    QString failedIcon;              // the picture did not load
    qreal failedIconSize = 48;
    QString skeletonKey;
    std::optional<QSize> skeletonSize;  // none: the skeleton takes the whole box
    qreal skeletonRadius = 14;
    qreal radius = 14;
    app::shared_views::NetworkImageFit fit = app::shared_views::NetworkImageFit::contain;
};

// A spectrum's cover: the placeholder when there is none, a skeleton while
// its address and bytes come, then the picture, or the placeholder with the
// failure icon. An address call that failed is asked again the next time
// the view is shown, since a busy server is no reason to keep the
// placeholder for good; nothing is reported to the user.
class SpectrumCoverView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SpectrumCoverView(SpectrumCoverLook look, QWidget* parent = nullptr);

    // Asks for the address, unless the inputs are the ones asked last.
    void setSource(SpectrumCoverSource source);
    [[nodiscard]] int requests() const { return requests_; }
    // What the cover shows now (placeholder, skeleton or picture).
    [[nodiscard]] QWidget* content() const { return content_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void display(QWidget* content, Qt::Alignment alignment = {});
    void showPlaceholder(const QString& icon, qreal size);
    QCoro::Task<> askUrl(SpectrumCoverSource source, int request);

    SpectrumCoverLook look_;
    QPointer<QWidget> content_;
    std::optional<SpectrumCoverSource> source_;
    int requests_ = 0;
    bool addressFailed_ = false;
};

}  // namespace learning::views
