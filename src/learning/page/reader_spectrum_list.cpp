/*
 * Turns the watched list of accesses into one child view at a time. The watcher calls update(),
 * which picks an error view, a skeleton, an empty state, a single card or two columns and hands it
 * to show(), which retires the view before it. The list last rendered is remembered, so an equal
 * value does not rebuild the cards. A resize sets a width only on the single card's box; the grid
 * leaves widths to its layouts.
 */
#include "learning/page/reader_spectrum_list.h"

#include "app/router/route_paths.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "content/format/plain_text.h"
#include "learning/views/spectrum_card.h"
#include "learning/views/spectrum_cover_url.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_area.h"
#include "protocol/models/spectrum.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace learning::page {

namespace ui = platform::ui;

// At 1100 the margin is 32 and the remaining 1036 is cut to 960; at 800 the margin is 16 and the
// card gets 768; at 20 the difference is negative, so the width becomes 0.
SingleCardPlacement singleCardPlacement(int availableWidth) {
    SingleCardPlacement placement;
    placement.margin = availableWidth >= 1024 ? 32 : 16;
    int card = std::max(0, availableWidth - 2 * placement.margin);
    if (availableWidth >= 768) card = std::min(card, 960);
    placement.cardWidth = card;
    return placement;
}

ReaderSpectrumList::ReaderSpectrumList(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    setObjectName(QStringLiteral("reader-spectrum-list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // update() adds its view to layout(), so the column has to exist before the first refresh.
    watcher_->refresh();
}

// deleteLater() leaves the old view alive until the event loop runs, so it is hidden at once to
// keep the two from showing together. For the same reason singleBox_ is cleared by hand: its
// QPointer would still reach the box inside the outgoing view.
void ReaderSpectrumList::show(QWidget* view) {
    if (shown_) {
        shown_->hide();
        shown_->deleteLater();
    }
    singleBox_ = nullptr;
    shown_ = view;
    layout()->addWidget(view);
}

void ReaderSpectrumList::open(std::int64_t accessId) {
    if (auto* router = platform::router::PageHost::routerOf(this)) router->push(app::router::learningRoutePath(accessId));
}

void ReaderSpectrumList::update() {
    const auto value = watcher_->watch(viewerClientProvider);
    // An error that is already being reloaded falls through: the reader gets the list if the value
    // still carries one, otherwise the skeleton.
    if (value.hasError() && !value.isReloading()) {
        // Forgetting the list matters: if the same list came back after the error, the equality
        // check further down would return early and leave the error view standing.
        shownList_.reset();
        show(new app::shared_views::AsyncErrorView(value.error(), value.stackTrace()));
        return;
    }
    const auto* list = value.valueOrNull();
    if (list == nullptr) {
        shownList_.reset();
        auto* skeleton = new app::shared_views::SpectrumGridSkeleton;
        show(skeleton);
        return;
    }
    // Stopping here keeps the existing cards and the scroll position when the provider reports the
    // same list again.
    if (shownList_ && *shownList_ == *list) return;
    shownList_ = *list;
    const auto& accesses = list->accesses;
    if (accesses.empty()) {
        auto* search = new ui::Button(QStringLiteral("找题谱"));
        search->setLeadingIcon(QStringLiteral("search"));
        connect(search, &QAbstractButton::clicked, this, [this] {
            if (auto* router = platform::router::PageHost::routerOf(this)) router->push(QStringLiteral("/search"));
        });
        auto* empty = new app::shared_views::EmptyStateView({.title = QStringLiteral("您目前还没有任何题谱"),
                                                             .description = QStringLiteral("搜索并添加题谱后即可开始学习"),
                                                             .action = search});
        auto* box = new QWidget;
        auto* centre = new QVBoxLayout(box);
        centre->addStretch(1);
        centre->addWidget(empty, 0, Qt::AlignHCenter);
        centre->addStretch(2);
        show(box);
        return;
    }
    // An access without a spectrum still gets a card, with no content and no cover source; one
    // without an id gets a card whose click does nothing. cardsBuilt_ counts cards over the
    // widget's lifetime, not those on screen.
    auto cardOf = [this](const protocol::models::Ptr<protocol::models::LearningSpectrum>& access) {
        std::optional<learning::views::SpectrumCardContent> content;
        if (access && access->spectrum()) {
            const auto& spectrum = *access->spectrum();
            content = learning::views::SpectrumCardContent{
                .name = spectrum.spectrumName(),
                .description = content::format::deltaJsonToPlainText(spectrum.description()),
                .spectrumId = spectrum.id(),
                .themeImage = spectrum.themeImage()};
        }
        const auto id = access ? access->id() : std::nullopt;
        ++cardsBuilt_;
        auto* card = new learning::views::SpectrumCard(content, [this, id] {
            if (id) open(*id);
        });
        if (content)
            card->setCoverSource(
                learning::views::spectrumCoverSourceFor(container_, content->spectrumId, content->themeImage, true));
        return card;
    };
    auto* page = new QWidget;
    if (accesses.size() == 1) {
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 24, 0, 24);
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("viewer-client-single-spectrum"));
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->addWidget(cardOf(accesses.front()));
        column->addWidget(box, 0, Qt::AlignHCenter | Qt::AlignTop);
        column->addStretch(1);
        auto* scroll = new ui::ScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(page);
        show(scroll);
        // Must follow show(), which resets singleBox_. The width is then set directly instead of
        // waiting for a resize event.
        singleBox_ = box;
        placeSingleCard();
        return;
    }
    page->setObjectName(QStringLiteral("viewer-client-spectrum-grid"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    QVBoxLayout* columns[2] = {new QVBoxLayout, new QVBoxLayout};
    for (auto* column : columns) {
        column->setSpacing(16);
        row->addLayout(column, 1);
    }
    // Cards alternate between the columns: of five, indexes 0, 2 and 4 go left and 1 and 3 go
    // right. The stretch added afterwards keeps the shorter column's cards at the top.
    for (std::size_t i = 0; i < accesses.size(); ++i) columns[i % 2]->addWidget(cardOf(accesses[i]));
    for (auto* column : columns) column->addStretch(1);
    auto* scroll = new ui::ScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    show(scroll);
}

void ReaderSpectrumList::resizeEvent(QResizeEvent* event) {
    Themed<QWidget>::resizeEvent(event);
    placeSingleCard();
}

// Does nothing while another view is showing. Only cardWidth is applied; the margin comes from
// centring the box, as 800 less 768 leaves 16 on each side.
void ReaderSpectrumList::placeSingleCard() {
    if (!singleBox_) return;
    const auto placement = singleCardPlacement(width());
    singleBox_->setFixedWidth(placement.cardWidth);
}

}  // namespace learning::page
