/*
 * Builds one card from the inside out: a cover and a title in a column, the column in a card, and
 * the card in a hover frame that takes the tap. The cover gets its source last, once the tree
 * stands. After that the code here changes only the cover's height, which follows coverHeight() at
 * construction and again on each resize.
 */
#include "library/pages/author_spectrum_index_card.h"

#include "learning/views/spectrum_card.h"
#include "learning/views/spectrum_cover_url.h"
#include "learning/views/spectrum_cover_view.h"
#include "platform/ui/card.h"
#include "platform/ui/hover_card_frame.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace library::pages {

namespace {

learning::views::SpectrumCoverLook indexCardCoverLook() {
    learning::views::SpectrumCoverLook look;
    look.placeholderKey = QStringLiteral("author_spectrum_index_card_placeholder");
    look.placeholderFill = learning::views::SpectrumCoverLook::PlaceholderFill::none;
    look.placeholderIcon = QStringLiteral("image");
    look.failedIcon = QStringLiteral("broken_image");
    look.skeletonKey = QStringLiteral("author_spectrum_index_card_cover_skeleton");
    look.skeletonRadius = 8;
    return look;
}

}  // namespace

AuthorSpectrumIndexCard::AuthorSpectrumIndexCard(platform::state::Container& container,
                                                 protocol::models::Ptr<protocol::models::AuthorSpectrumIndexItem> item,
                                                 std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("author_spectrum_index_card"));
    cover_ = new learning::views::SpectrumCoverView(indexCardCoverLook());
    // The cover grows with the row up to 520 and no further. In a row 720 wide the two side
    // stretches share the remaining 200, 100 on each side.
    cover_->setMaximumWidth(520);
    cover_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cover_->setFixedHeight(coverHeight());
    title_ = new platform::ui::Label(QStringLiteral("题谱 ") + item->spectrumName().value_or(QString()),
                                     platform::ui::TextRole::titleMedium);
    // A name that contains tags is shown as typed, not rendered as rich text.
    title_->setTextFormat(Qt::PlainText);
    title_->setPixelSize(16);
    title_->setWeight(700);
    title_->setMaxLines(1);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Centred with stretches around it: an aligned item would not grow.
    auto* coverRow = new QHBoxLayout;
    coverRow->addStretch(1);
    // The factor 1000 against 1 and 1 gives the cover nearly all the width until its maximum stops
    // it.
    coverRow->addWidget(cover_, 1000);
    coverRow->addStretch(1);
    column->addLayout(coverRow);
    column->addWidget(title_);
    auto* card = new platform::ui::Card;
    card->setContent(body);
    // Maximum keeps the card from growing past its size hint, so spare height goes to the stretch
    // below the frame.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    frame_ = new platform::ui::HoverCardFrame(card, std::move(onTap));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    layout->addStretch();
    // Focus set on the card lands on the frame, which holds the tap action.
    setFocusProxy(frame_);

    cover_->setSource(learning::views::spectrumCoverSourceFor(container, item->spectrumId(), item->themeImage(), false));
}

int AuthorSpectrumIndexCard::coverHeight() const {
    // Unbounded when the card is laid out on its own (no parent to give it a height).
    return int(learning::views::spectrumCoverHeight(parentWidget() ? std::optional<qreal>(height()) : std::nullopt));
}

// The cover's height is fixed, so the layout would not adapt it; it has to be set again for each
// new size.
void AuthorSpectrumIndexCard::resizeEvent(QResizeEvent*) { cover_->setFixedHeight(coverHeight()); }

}  // namespace library::pages
