/*
 * Shows the author's draft spectra as cards in a pager with a bottom bar, or a single centred view
 * when the list is loading, failed or empty. Each provider change runs update(), which picks
 * between showOnly and showList; the latter keeps its cards while the list is the same. Page moves
 * go round in a loop: the bar moves the pager, the pager's signal sets the selection after the
 * frame, and the new index comes back through update(). body_ holds both pager and bar, so their
 * pointers are reset whenever it is deleted.
 */
#include "library/pages/spectrum_library_page.h"

#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "content/format/plain_text.h"
#include "account/user_state.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/rpc/auth_session_manager.h"
#include "learning/views/spectrum_card.h"
#include "learning/views/spectrum_cover_url.h"
#include "app/dialogs/page_context.h"
#include "library/pages/author_home_tabs.h"
#include "library/pages/draft_card_actions.h"
#include "library/pages/spectrum_order_manage_sheet.h"
#include "library/publish/mindmap_open_lock_checker.h"
#include "library/publish/open_spectrum_for_edit.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paged_view.h"
#include "spectrum_editor/views/library/spectrum_library_bottom_bar.h"

#include <QPointer>
#include <QVBoxLayout>

namespace library::pages {

namespace {

learning::views::SpectrumCardContent cardContentOf(const protocol::models::Spectrum& spectrum) {
    // The description is stored as Delta JSON, so it is flattened to plain text for the card.
    return {.name = spectrum.spectrumName(),
            .description = content::format::deltaJsonToPlainText(spectrum.description()),
            .spectrumId = spectrum.id(),
            .themeImage = spectrum.themeImage()};
}

// A card centred in its page with room around it.
QWidget* cardPage(QWidget* card) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 16, 24, 8);
    column->addWidget(card);
    return page;
}

}  // namespace

SpectrumLibraryPage::SpectrumLibraryPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("spectrum-library-page"));
    // Set up before refresh(), because update() adds its views to this column.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void SpectrumLibraryPage::update() {
    const auto list = watcher_->watch(state::spectrumListProvider);
    const int pageIndex = watcher_->watch(state::spectrumListPageIndexProvider);
    // Keep the selection alive while the page is shown.
    static_cast<void>(watcher_->watch(state::spectrumSelectionProvider));
    // An error wins over a value that came with it, so a list that failed to reload shows the
    // error view and not its old cards.
    if (list.hasValue() && !list.hasError()) {
        const auto& spectra = list.value().spectra;
        if (spectra.empty()) {
            std::function<void()> addAction;
            // The registered handler is copied into the closure, so the button does not depend on
            // the registry later. With none registered, addAction stays empty and the button gets
            // a tooltip instead.
            if (const auto& registered = draftCardActions().add)
                addAction = [this, registered] { registered(container_, this); };
            auto* add = spectrum_editor::views::library::makeAddSpectrumButton(
                QStringLiteral("library_empty_add_button"), addAction, true);
            if (!addAction) add->setToolTip(QString::fromUtf8(app::shared_views::kComesLaterText));
            showOnly(new app::shared_views::EmptyStateView(
                {.title = QStringLiteral("还没有题谱"), .description = QStringLiteral("新增一个题谱，开始搭建你的知识树。"),
                 .action = add}));
            return;
        }
        showList(&spectra, pageIndex);
        return;
    }
    if (list.hasError()) {
        showOnly(new app::shared_views::AsyncErrorView(list.error()));
        return;
    }
    showOnly(new app::shared_views::SpectrumCardSkeleton(QStringLiteral("spectrum_library_skeleton")));
}

// Deletes whatever is shown, then clears all that pointed into body_. With pager_ null, the next
// showList cannot take its list for the one already shown and builds everything again.
void SpectrumLibraryPage::showOnly(QWidget* view) {
    delete state_;
    delete body_;
    body_ = nullptr;
    pager_ = nullptr;
    bar_ = nullptr;
    shownList_ = nullptr;
    shownBarIndex_ = -1;
    state_ = new QWidget;
    auto* centre = new QVBoxLayout(state_);
    centre->setContentsMargins(24, 16, 24, 16);
    centre->addWidget(view, 0, Qt::AlignCenter);
    column_->addWidget(state_, 1);
}

void SpectrumLibraryPage::showList(const void*, int pageIndex) {
    const auto list = container_.read(state::spectrumListProvider);
    const auto& spectra = list.value().spectra;
    // The list's records are shared, so the same list keeps its cards.
    const void* identity = spectra.empty() ? nullptr : spectra.front().get();
    // The cards are kept when a pager exists and both the count and the first record's address
    // match. Going from page 2 to 3 of five therefore builds no card and only moves the pager.
    const bool sameList = pager_ != nullptr && pager_->count() == int(spectra.size()) && identity == shownList_;
    if (!sameList) {
        delete state_;
        state_ = nullptr;
        // The bar lives in the body and goes with it.
        delete body_;
        bar_ = nullptr;
        body_ = new QWidget;
        auto* column = new QVBoxLayout(body_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        pager_ = new platform::ui::PagedView;
        std::vector<QWidget*> pages;
        for (const auto& entry : spectra) {
            const auto id = state::entryIdOf(entry);
            std::optional<learning::views::SpectrumCardContent> content;
            // An entry without a spectrum still takes a page, so page numbers match list
            // positions, but its card has no content, cover or action row. Tapping a card does
            // nothing when the entry has no id.
            if (entry && entry->spectrum()) content = cardContentOf(*entry->spectrum());
            ++cardBuilds_;
            auto* card = new learning::views::SpectrumCard(content, [this, id] {
                if (id) openSpectrum(*id);
            });
            if (content) card->setCoverSource(coverSourceOf(*content));
            if (entry && entry->spectrum())
                card->setTrailing(makeDraftCardActionRow({container_, this, id, entry->spectrum()}, isDemoDraft(id)));
            pages.push_back(cardPage(card));
        }
        pager_->setPages(std::move(pages), pageIndex);
        // Connected after setPages, so filling the pager with its starting page cannot write back
        // to the selection.
        connect(pager_, &platform::ui::PagedView::pageChanged, this, [this](int page) {
            // The selection follows after the frame, reading the values again.
            platform::async::addPostFrameCallback([self = QPointer<SpectrumLibraryPage>(this), page] {
                if (!self) return;
                // The page may be deleted before the frame ends, which is why the callback holds a
                // QPointer and not `this`.
                self->container_.read(state::spectrumSelectionProvider.notifier())->selectIndex(page);
            });
        });
        column->addWidget(pager_, 1);
        column_->addWidget(body_, 1);
        shownList_ = identity;
        shownBarIndex_ = -1;
    } else if (pager_->currentPage() != pageIndex && !pager_->isAnimating()) {
        // Reached only when the pager is at rest on another page, so a state change during a slide
        // does not start a second one.
        pager_->animateTo(pageIndex);
    }
    // Comes last because the bar is added to the layout of body_, which must exist by now.
    showBar(pageIndex, int(spectra.size()));
}

// True when the index holds an item with this id whose fixture key is more than blanks; a key of
// two spaces does not count. An index that has not loaded gives false. The index is read, not
// watched, so the answer is the one at the time the card is built.
bool SpectrumLibraryPage::isDemoDraft(std::optional<std::int64_t> entryId) const {
    if (!entryId) return false;
    const auto index = container_.read(state::authorSpectrumIndexProvider);
    if (!index.hasValue() || !index.value()) return false;
    for (const auto& item : index.value()->items()) {
        if (item && item->spectrumId() == entryId && item->demoSeedFixtureKey() &&
            !item->demoSeedFixtureKey()->trimmed().isEmpty())
            return true;
    }
    return false;
}

learning::views::SpectrumCoverSource SpectrumLibraryPage::coverSourceOf(
    const learning::views::SpectrumCardContent& content) const {
    return learning::views::spectrumCoverSourceFor(container_, content.spectrumId, content.themeImage, true);
}

void SpectrumLibraryPage::showBar(int pageIndex, int pageCount) {
    // The index alone is enough to compare: a different page count makes showList build a new
    // body, which clears bar_ and so forces a new bar.
    if (shownBarIndex_ == pageIndex && bar_ != nullptr) return;
    shownBarIndex_ = pageIndex;
    delete bar_;
    spectrum_editor::views::library::SpectrumLibraryBarActions actions;
    actions.jump = [this](int page) { jumpTo(page); };
    // A missing action means there is nowhere to go. Page 0 of 3 gets next (to 1) but no previous,
    // page 2 gets previous only, and a single page gets neither of them, nor the order action.
    if (pageIndex > 0) actions.previous = [this, pageIndex] { jumpTo(pageIndex - 1); };
    if (pageIndex < pageCount - 1) actions.next = [this, pageIndex] { jumpTo(pageIndex + 1); };
    if (const auto& add = draftCardActions().add) actions.add = [this, add] { add(container_, this); };
    if (pageCount > 1)
        actions.manageOrder = [this] {
            platform::async::startDetached(openSpectrumOrderManageSheet(), QStringLiteral("order sheet"));
        };
    bar_ = new spectrum_editor::views::library::SpectrumLibraryBottomBar(pageIndex, pageCount, std::move(actions));
    // Added without stretch after the pager, which has stretch 1, so the bar keeps its own height
    // at the bottom.
    static_cast<QVBoxLayout*>(body_->layout())->addWidget(bar_);
}

void SpectrumLibraryPage::jumpTo(int page) {
    // The selection is not set here; it follows from the pager's pageChanged signal.
    if (pager_ != nullptr) pager_->animateTo(page);
}

QCoro::Task<> SpectrumLibraryPage::openSpectrumOrderManageSheet() {
    // 1-2. The sheet works on the list as it is now.
    const auto list = container_.read(state::spectrumListProvider);
    // The list is a copy in this coroutine's frame, so the spectra handed to the sheet stay valid
    // while it is open, even if the provider moves on.
    if (!list.hasValue()) co_return;
    const auto current = container_.read(state::chosenSpectrumIdProvider);
    auto notifier = container_.read(state::spectrumListProvider.notifier());
    QPointer<SpectrumLibraryPage> self(this);
    // The reorder callback holds the notifier and not the page, so it does not reach into this
    // widget if the page goes away under the open sheet.
    const QVariant closed = co_await showSpectrumOrderManageSheet(
        this, list.value().spectra, current,
        [notifier](std::vector<std::int64_t> ids) { return notifier->reorderSpectra(std::move(ids)); });
    // 3.
    if (!self) co_return;
    // Walks up to the nearest enclosing tabs, if there are any, and returns to the drafts tab
    // whether or not an order was saved.
    for (auto* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* tabs = qobject_cast<AuthorHomeTabs*>(widget)) {
            tabs->jumpToDraftsTab();
            break;
        }
    }
    // A sheet closed without a reorder result, such as by dismissing it, ends here without a
    // toast.
    if (!closed.canConvert<state::SpectrumListReorderResult>()) co_return;
    app::dialogs::WidgetPageContext page(this);
    if (closed.value<state::SpectrumListReorderResult>().status == state::SpectrumListReorderStatus::conflict) {
        page.toast(QStringLiteral("顺序未保存"), QStringLiteral("列表刚刚发生变化，已为你刷新，请重新调整顺序"));
    } else {
        page.toast(QStringLiteral("顺序已保存"), QStringLiteral("作者草稿题谱顺序已更新"));
    }
}

void SpectrumLibraryPage::openSpectrum(std::int64_t spectrumId) {
    // The open goes through the lock checker and runs detached, so the card's tap handler returns
    // at once.
    platform::async::startDetached(publish::navigateToMindmapEditGuarded(
                                       this, container_.read(publish::mindmapOpenLockCheckerProvider), spectrumId),
                                   QStringLiteral("open spectrum"));
}

}  // namespace library::pages
