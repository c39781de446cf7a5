/*
 * Lays out one spectrum as a cover thumbnail beside its name and description. The constructor sets
 * both texts once from the spectrum it keeps; only the cover is worked out again later. For that,
 * a ProviderWatcher calls updateCover, which watches the user state and gives the thumbnail a
 * fresh source.
 */
#include "library/pages/spectrum_summary_row.h"

#include "account/user_state.h"
#include "content/format/plain_text.h"
#include "learning/views/spectrum_cover_url.h"
#include "learning/views/spectrum_cover_view.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/label.h"
#include "protocol/models/spectrum.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace library::pages {

namespace {

learning::views::SpectrumCoverLook thumbnailLook() {
    learning::views::SpectrumCoverLook look;
    look.placeholderKey = QStringLiteral("publish-cover-placeholder");
    look.placeholderFill = learning::views::SpectrumCoverLook::PlaceholderFill::muted;
    look.placeholderIcon = QStringLiteral("image");
    look.placeholderIconSize = 28;
    look.noAddressIconSize = 28;
    look.failedIcon = QStringLiteral("broken_image");
    look.failedIconSize = 28;
    look.skeletonKey = QStringLiteral("publish-cover-skeleton");
    look.skeletonSize = QSize(80, 80);
    look.skeletonRadius = 8;
    look.radius = 10;
    look.fit = app::shared_views::NetworkImageFit::cover;
    return look;
}

}  // namespace

// Blank is tested twice: first on the raw value, then on the converted text, since a stored
// document can be non-blank and still hold no visible text. So a missing value, three spaces, or a
// document that converts to a lone line break all give the fallback.
QString spectrumSummaryDescription(const std::optional<QString>& description) {
    const QString none = QStringLiteral("暂无描述");
    if (!description || description->trimmed().isEmpty()) return none;
    const QString plain = content::format::deltaJsonToPlainText(*description).trimmed();
    return plain.isEmpty() ? none : plain;
}

SpectrumSummaryRow::SpectrumSummaryRow(platform::state::Container& container,
                                       protocol::models::Ptr<protocol::models::Spectrum> spectrum, QWidget* parent)
    : QWidget(parent), spectrum_(std::move(spectrum)) {
    // The parameter has been moved from by now, so the body reads spectrum_, which must not be
    // null.
    setObjectName(QStringLiteral("spectrum_summary_row"));
    thumbnail_ = new learning::views::SpectrumCoverView(thumbnailLook());
    thumbnail_->setFixedSize(96, 54);
    name_ = new platform::ui::Label(spectrum_->spectrumName(), platform::ui::TextRole::titleMedium);
    // Plain text makes any tags in the author's name show as typed instead of being read as rich
    // text.
    name_->setTextFormat(Qt::PlainText);
    name_->setPixelSize(16);
    name_->setWeight(600);
    name_->setMaxLines(2);
    name_->setWordWrap(true);
    description_ = new platform::ui::Label(spectrumSummaryDescription(spectrum_->description()),
                                           platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    description_->setTextFormat(Qt::PlainText);
    description_->setPixelSize(13);
    description_->setMaxLines(3);
    description_->setWordWrap(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Only the text column stretches: in a row 400 wide it gets 400 - 96 - 12 = 292, while the
    // thumbnail stays at the top.
    row->addWidget(thumbnail_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(name_);
    column->addWidget(description_);
    column->addStretch();
    row->addLayout(column, 1);

    // updateCover uses both thumbnail_ and watcher_, so the watcher is made after the thumbnail
    // and refreshed only once its pointer is stored.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateCover(); });
    watcher_->refresh();
}

void SpectrumSummaryRow::updateCover() {
    // Watched so that signing in or out asks again; the source's user key
    // tells the change apart.
    (void)watcher_->watch(account::userStateProvider);
    thumbnail_->setSource(learning::views::spectrumCoverSourceFor(watcher_->container(), spectrum_->id(),
                                                                  spectrum_->themeImage(), true));
}

}  // namespace library::pages
