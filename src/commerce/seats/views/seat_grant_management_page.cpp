/*
 * Shows who may read what, either for one product with the readers as rows or for one contact with
 * the products as rows; product_ decides which. A change runs update(), which replaces the whole
 * body: buildBody() deals with missing ids, errors and loading, and buildList() joins contacts or
 * products with the loaded accesses into sorted rows. Buttons start detached coroutines that mark
 * rows in the shared SeatGrantController and call the server; after a grant or a cancel its
 * refresh brings a new load. They can outlive the page, so they hold it by QPointer.
 */
#include "commerce/seats/views/seat_grant_management_page.h"

#include "account/user_display_name.h"
#include "app/dialogs/report_error.h"
#include "app/errors/to_app_error.h"
#include "app/server/server_client.h"
#include "app/shared_views/seat_grant_list.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "commerce/balance/views/recharge_entry.h"
#include "community/social/socializes.h"
#include "library/publish/publish_toasts.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"
#include "protocol/models/access_grants.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace commerce::seats::views {

namespace ui = platform::ui;
using library::publish::showPlainToast;
using library::publish::showWarningToast;
using models::GrantAccessErrorCode;

namespace {

const QString kUnnamedSpectrum = QStringLiteral("未命名题谱");

// The line is made without a parent; the layout or dialog it is added to takes it over.
QWidget* labelValueLine(const QString& label, const QString& value) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(12);
    auto* name = new ui::Label(label, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
    auto* text = new ui::Label(value, ui::TextRole::bodyMedium);
    // Names are other users' words: plain text only.
    text->setTextFormat(Qt::PlainText);
    row->addWidget(name);
    row->addWidget(text, 1);
    return line;
}

QWidget* centeredText(const QString& text) {
    auto* label = new ui::Label(text, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Gives the empty text when the product carries no spectrum, and leaves the choice of a fallback
// to the caller.
QString spectrumNameOf(const models::SpectrumProduct& product) {
    return product.spectrum() ? product.spectrum()->spectrumName() : QString();
}

// The bare name for sorting, empty when the user, the profile or the name is missing. What a row
// shows comes from userDisplayName() instead.
QString userNameOf(const models::Ptr<models::User>& user) {
    return user && user->userProfile() ? user->userProfile()->userName().value_or(QString()) : QString();
}

// A contact passes only with a viewer id and without an author id. buildList() dereferences the
// viewer id of each reader because this test has let it through.
bool isReaderContact(const models::Ptr<models::Contact>& contact) {
    const auto& user = contact ? contact->contacted() : nullptr;
    return user && !user->authorId() && user->viewerId();
}

// The recharge of a shortfall: the commercial balance only when the server
// named it, with the balance that falls short.
balance::RechargeRequest shortfallOf(const models::GrantAccessResult& result, QString reasonText) {
    // Both conditions are needed: with the commercial error code but no commercial balance in the
    // answer, the request falls back to the ordinary balance and is not marked as commercial only.
    const bool commercial = result.errorCode() == GrantAccessErrorCode::insufficientCommercialBalance &&
                            result.currentCommercialBalance().has_value();
    return {.requiredAmount = result.requiredPoints(),
            .currentBalance = commercial ? result.currentCommercialBalance() : result.currentBalance(),
            .commercialOnly = commercial,
            .reasonText = std::move(reasonText)};
}

// These two codes lead to the recharge dialog; other refusals end in a warning toast.
bool isShortfall(const models::GrantAccessResult& result) {
    return result.errorCode() == GrantAccessErrorCode::insufficientBalance ||
           result.errorCode() == GrantAccessErrorCode::insufficientCommercialBalance;
}

// An exception of an operation, shown only while the page is there.
void reportIfShown(const QPointer<SeatGrantManagementPage>& page, const QString& label) {
    // std::current_exception() yields the exception only while it is being handled, so this
    // function has to be called from inside a catch block.
    if (page)
        app::dialogs::reportError(std::current_exception(), label, app::dialogs::ErrorDisplayMode::toast, page.data());
}

// One row of either view, before it becomes a SeatGrantRow.
struct SeatEntry {
    // The same key that marks the row in pendingKeys, which is how a row finds out that it is
    // busy.
    QString rowKey;
    QString title;
    // The name without a fallback: an unnamed product has a title but an empty sort name.
    QString sortName;
    SeatStatus status = SeatStatus::notGranted;
    // Missing for a product without an id; such a row is shown but cannot be selected or acted on.
    std::optional<std::int64_t> productId;
    std::optional<Uuid> viewerId;
    bool selected = false;
    models::Ptr<models::User> user;  // the bank-fixed view's reader
};

}  // namespace

SeatGrantManagementPage::SeatGrantManagementPage(platform::state::Container& container,
                                                 models::Ptr<models::SpectrumProduct> spectrumProduct,
                                                 models::Ptr<models::Contact> contact, QWidget* parent)
    : Themed(parent), container_(container), product_(std::move(spectrumProduct)), contact_(std::move(contact)) {
    setObjectName(QStringLiteral("seat-grant-management-page"));
    // target_ is the family key of the controller, so it has to be complete before the watcher or
    // controller() uses it.
    if (product_) target_.spectrumProductId = product_->id();
    // Stays empty for a contact who is no reader, which buildBody() then reports.
    if (contact_ && contact_->contacted()) target_.viewerId = contact_->contacted()->viewerId();
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* header = new ui::PageHeader(QStringLiteral("管理读者访问"));
    header->addLeading(new app::shared_views::AppBackButton);
    column_->addWidget(header);
    // update() takes the present body out of the column, so an empty one has to be in place before
    // the watcher can call it.
    body_ = new QWidget;
    column_->addWidget(body_, 1);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

std::shared_ptr<SeatGrantController> SeatGrantManagementPage::controller() const {
    // Callers get a shared pointer and keep it over their awaits, so they can still clear their
    // marks after the page has gone.
    return container_.read(seatGrantControllerProvider(target_).notifier());
}

void SeatGrantManagementPage::update() {
    // The new body is complete before the old one is taken out, as buildBody() reads only the
    // state and never the old widgets.
    QWidget* next = buildBody();
    column_->removeWidget(body_);
    // A control of the old body may be what is being clicked.
    body_->hide();
    body_->deleteLater();
    body_ = next;
    column_->addWidget(body_, 1);
}

QWidget* SeatGrantManagementPage::buildBody() {
    // Checked before anything is watched, since nothing could be loaded for a page without a
    // product and a contact.
    if (!product_ && !contact_) return centeredText(QStringLiteral("缺少必要参数，无法管理读者访问"));
    const auto products = watcher_->watch(library::state::productionSpectrumsProvider);
    const auto contacts = watcher_->watch(community::social::socializesProvider);
    // While a retry runs, the old error is passed over and the skeleton or the last value shows.
    if (products.hasError() && !products.isLoading())
        return new app::shared_views::AsyncErrorView(products.error(), products.stackTrace());
    if (contacts.hasError() && !contacts.isLoading())
        return new app::shared_views::AsyncErrorView(contacts.error(), contacts.stackTrace());
    // buildList() reads both values again without a check and relies on this line. A reload that
    // still has its last value goes on past it.
    if (!products.hasValue() || !contacts.hasValue()) return new app::shared_views::SeatGrantPageSkeleton;
    const auto state = watcher_->watch(seatGrantControllerProvider(target_));
    // A product can be given without having an id. buildList() dereferences the id in this view,
    // so the page has to stop here.
    if (product_ && !state.spectrumProductId)
        return centeredText(QStringLiteral("当前题谱缺少有效标识，暂时无法管理读者访问"));
    // The same precondition for the other view, where the viewer id is dereferenced.
    if (contact_ && !state.viewerId)
        return centeredText(QStringLiteral("该用户尚未绑定学习者身份，暂时无法管理读者访问"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    if (product_) {
        const auto name = spectrumNameOf(*product_);
        column->addWidget(labelValueLine(QStringLiteral("题谱"), name.isEmpty() ? kUnnamedSpectrum : name));
    }
    if (contact_) column->addWidget(labelValueLine(QStringLiteral("用户"), account::userDisplayName(contact_->contacted())));
    // The list takes the room below the lines; a skeleton, which cannot
    // grow, leaves it to a stretch, so the lines stay at the top.
    auto* list = buildList(state);
    const auto policy = list->sizePolicy().verticalPolicy();
    // For example, Expanding carries the expand flag and gets stretch 1, while Fixed has neither
    // property and gets 0 with a stretch after it.
    const bool grows = policy == QSizePolicy::Preferred || (int(policy) & int(QSizePolicy::ExpandFlag)) != 0;
    column->addWidget(list, grows ? 1 : 0);
    if (!grows) column->addStretch(1);
    return body;
}

QWidget* SeatGrantManagementPage::buildList(const SeatGrantState& state) {
    // When both a product and a contact are given, the product decides and the rows are readers.
    // loadedAccess() and runBatch() go by the same test and have to stay in step.
    const bool byReader = product_ != nullptr;
    // Readers: the contacts that are readers and no authors; products: the
    // author's published ones.
    std::vector<models::Ptr<models::User>> readers;
    // The values are read into locals: a range over a temporary's member would dangle.
    const auto contacts = container_.read(community::social::socializesProvider);
    for (const auto& contact : contacts.value().contacts)
        if (isReaderContact(contact)) readers.push_back(contact->contacted());
    const auto products = container_.read(library::state::productionSpectrumsProvider).value().spectrumProds;

    platform::state::AsyncValue<SeatGrantAccessList> loaded = platform::state::AsyncValue<SeatGrantAccessList>::loading();
    if (byReader) {
        // The id is present, because buildBody() returns earlier without one.
        SeatGrantBankFixedKey key{.target = target_, .spectrumProductId = *state.spectrumProductId,
                                  .reloadToken = state.reloadToken};
        for (const auto& reader : readers) key.viewerIds.push_back(*reader->viewerId());
        loaded = watcher_->watch(seatGrantBankFixedLoadProvider(key));
    } else {
        SeatGrantViewerFixedKey key{.target = target_, .viewerId = *state.viewerId, .reloadToken = state.reloadToken};
        // Products without an id are left out of the key, though they still get a row further
        // down.
        for (const auto& product : products)
            if (product && product->id()) key.spectrumProductIds.push_back(*product->id());
        loaded = watcher_->watch(seatGrantViewerFixedLoadProvider(key));
    }
    if (loaded.hasError() && !loaded.isLoading())
        return centeredText(QStringLiteral("加载读者访问状态失败：") +
                            app::errors::toAppError(loaded.error())->userMessage());
    // Stricter than buildBody(): accesses being reloaded count as not there, so no row shows a
    // status that may just have changed.
    if (!loaded.hasValue() || loaded.isLoading()) {
        if (byReader) return new app::shared_views::SeatGrantBankListSkeleton;
        return new app::shared_views::SeatGrantViewerListSkeleton;
    }
    // Refilled only once a load has succeeded; during an error or a skeleton the maps keep the
    // last accesses, which loadedAccess() reads.
    accessByViewer_.clear();
    accessByProduct_.clear();
    // Both maps are filled from the one list, but only the one keyed by the side that varies tells
    // the rows apart. If two accesses share a key, the later one wins.
    for (const auto& access : loaded.value().accesses) {
        if (!access) continue;
        accessByViewer_[access->viewerId()] = access;
        accessByProduct_[access->spectrumProductId()] = access;
    }

    std::vector<SeatEntry> entries;
    if (byReader) {
        if (readers.empty())
            return new app::shared_views::EmptyStateView(
                {.icon = new ui::IconView(ui::icons::info, 32), .title = QStringLiteral("暂无用户联系人")});
        for (const auto& reader : readers) {
            const auto viewerId = *reader->viewerId();
            // A reader without an access is not an error: the null pointer passed on becomes
            // notGranted.
            const auto found = accessByViewer_.find(viewerId);
            entries.push_back({.rowKey = viewerRowKey(viewerId),
                               .title = account::userDisplayName(reader),
                               .sortName = userNameOf(reader),
                               .status = seatStatusOf(found == accessByViewer_.end() ? nullptr : found->second.get()),
                               .productId = state.spectrumProductId,
                               .viewerId = viewerId,
                               .selected = std::find(state.selectedViewerIds.begin(), state.selectedViewerIds.end(),
                                                     viewerId) != state.selectedViewerIds.end(),
                               .user = reader});
        }
    } else {
        if (products.empty())
            return new app::shared_views::EmptyStateView(
                {.icon = new ui::IconView(ui::icons::info, 32), .title = QStringLiteral("暂无已发布题谱")});
        // Goes by index because a product without an id takes its row key from its position, such
        // as "spectrum-unknown-2" for the third one.
        for (std::size_t i = 0; i < products.size(); ++i) {
            const auto& product = products[i];
            const auto id = product ? product->id() : std::nullopt;
            // Without an id the search result is set to the end, so the row falls to notGranted
            // like one without an access.
            const auto found = id ? accessByProduct_.find(*id) : accessByProduct_.end();
            const QString name = product ? spectrumNameOf(*product) : QString();
            entries.push_back({.rowKey = id ? spectrumRowKey(*id) : QStringLiteral("spectrum-unknown-") + QString::number(i),
                               .title = name.isEmpty() ? kUnnamedSpectrum : name,
                               .sortName = name,
                               .status = seatStatusOf(found == accessByProduct_.end() ? nullptr : found->second.get()),
                               .productId = id,
                               .viewerId = state.viewerId,
                               .selected = id && std::find(state.selectedSpectrumProductIds.begin(),
                                                           state.selectedSpectrumProductIds.end(),
                                                           *id) != state.selectedSpectrumProductIds.end()});
        }
    }
    // Rows equal in both rank and name keep the order of their source list. A granted "b", a
    // cancelled "a" and a granted row without a name come out as the nameless one, "b", "a".
    std::stable_sort(entries.begin(), entries.end(), [](const SeatEntry& a, const SeatEntry& b) {
        if (seatSortRank(a.status) != seatSortRank(b.status)) return seatSortRank(a.status) < seatSortRank(b.status);
        return a.sortName < b.sortName;  // code units; a missing name is the empty text, first
    });

    auto* list = new QWidget;
    // The reload token is part of the name, so the list built after a refresh is named differently
    // from the one before.
    list->setObjectName((byReader ? QStringLiteral("bankAccess_") : QStringLiteral("viewerAccess_")) +
                        QString::number(state.reloadToken));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    // `entries` is not empty here, as an empty view has returned above; std::all_of would answer
    // true for no rows.
    const bool allSelected = std::all_of(entries.begin(), entries.end(), [](const SeatEntry& e) { return e.selected; });
    // Counted from the state and not from the rows, because runBatch() takes its targets from the
    // same lists.
    const int selectedCount =
        int(byReader ? state.selectedViewerIds.size() : state.selectedSpectrumProductIds.size());
    QPointer<SeatGrantManagementPage> self(this);
    auto controllerNow = controller();
    app::shared_views::SeatGrantBatchBar::Options bar{
        .total = int(entries.size()), .selectedCount = selectedCount, .allSelected = allSelected, .busy = state.busy};
    // Works on the rows as they were when this list was built. With all selected it sets an empty
    // list; otherwise it selects in the order shown, which is then the order a batch runs in.
    bar.onToggleAll = [controllerNow, byReader, allSelected, entries] {
        std::vector<Uuid> viewers;
        std::vector<std::int64_t> spectra;
        if (!allSelected)
            for (const auto& entry : entries) {
                if (byReader && entry.viewerId) viewers.push_back(*entry.viewerId);
                if (!byReader && entry.productId) spectra.push_back(*entry.productId);
            }
        if (byReader) controllerNow->setSelectedViewers(std::move(viewers));
        else controllerNow->setSelectedSpectra(std::move(spectra));
    };
    // Without a selection the two batch handlers stay empty.
    if (selectedCount > 0) {
        bar.onBatchOpen = [self] {
            if (self) platform::async::startDetached(self->runBatch(BatchAction::grant));
        };
        bar.onBatchCancel = [self] {
            if (self) platform::async::startDetached(self->runBatch(BatchAction::revoke));
        };
    }
    auto* barRow = new QWidget;
    auto* barLine = new QHBoxLayout(barRow);
    barLine->setContentsMargins(16, 4, 16, 4);
    barLine->addWidget(new app::shared_views::SeatGrantBatchBar(std::move(bar)), 1);
    column->addWidget(barRow);

    auto* rows = new QWidget;
    rows->setObjectName(byReader ? QStringLiteral("seatGrantBankFixedList") : QStringLiteral("seatGrantViewerFixedList"));
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(0);
    for (const auto& entry : entries) {
        // An operation names a product and a viewer, so a row lacking either offers none.
        const bool actionable = entry.productId && entry.viewerId;
        app::shared_views::SeatGrantRow::Options row{.id = entry.rowKey,
                                                     .selected = entry.selected,
                                                     .busy = state.pendingKeys.contains(entry.rowKey),
                                                     .title = entry.title,
                                                     .subtitle = seatStatusText(entry.status),
                                                     .actionLabel = seatPrimaryLabel(entry.status)};
        // The 0, like the default Uuid below, only fills the variable: the handlers that use it
        // are set only where the id exists.
        const auto productId = entry.productId.value_or(0);
        const auto viewerId = entry.viewerId.value_or(Uuid());
        const auto rowKey = entry.rowKey;
        if (entry.status != SeatStatus::granted && actionable)
            row.onAction = [self, productId, viewerId] {
                if (!self) return;
                // Page and ids are parameters, not captures: a coroutine copies its parameters
                // into its frame, while the lambda object holding captures is gone once this
                // statement ends.
                platform::async::startDetached([](QPointer<SeatGrantManagementPage> page, std::int64_t product,
                                                  Uuid viewer) -> QCoro::Task<> {
                    auto controller = page->controller();
                    // grantSeat() does not refresh by itself, so that a batch can refresh once at
                    // its end; for a single row the refresh happens here.
                    if (co_await page->grantSeat(product, viewer)) controller->refresh();
                }(self, productId, viewerId));
            };
        // Asks only for the id that the selection is kept by, the viewer in one view and the
        // product in the other.
        if ((byReader && entry.viewerId) || (!byReader && entry.productId))
            row.onSelectionChange = [controllerNow, byReader, productId, viewerId](bool selected) {
                if (byReader) controllerNow->toggleViewer(viewerId, selected);
                else controllerNow->toggleSpectrum(productId, selected);
            };
        if (entry.status == SeatStatus::granted) {
            // Without both ids the menu entry stays, but with an empty function behind it.
            const auto act = [actionable](std::function<void()> action) {
                return actionable ? std::move(action) : std::function<void()>();
            };
            row.menuActions.push_back({QStringLiteral("充值能量"), act([self, productId, viewerId, rowKey] {
                                           if (self)
                                               platform::async::startDetached(
                                                   self->rechargeEnergy(productId, viewerId, rowKey));
                                       })});
            row.menuActions.push_back({QStringLiteral("取消访问"), act([self, productId, viewerId, rowKey] {
                                           if (self)
                                               platform::async::startDetached(
                                                   self->submitRevoke(productId, viewerId, rowKey));
                                       })});
        }
        // Only rows of this view carry a user to show.
        if (byReader) {
            const auto user = entry.user;
            row.menuActions.push_back({QStringLiteral("查看详情"), [self, user] {
                                           if (self) self->showUserDetails(user);
                                       }});
        }
        rowColumn->addWidget(new app::shared_views::SeatGrantRow(std::move(row)));
    }
    // Takes up the spare height, so that a few rows stay at the top and are not spread out.
    rowColumn->addStretch(1);
    auto* scroll = new ui::ScrollArea;
    // The scroll area takes ownership of the rows, and they go with it when the body is replaced.
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(scroll, 1);
    // Every change (a selection, a row's busy state, a reload) builds the
    // list again: each list goes to the place the author last scrolled to,
    // as soon as its rows reach that far.
    auto* scrollBar = scroll->verticalScrollBar();
    // This signal tells of slider actions, not of setValue() calls, so the restoring below does
    // not overwrite the remembered place. The slider position is read because the value has not
    // been updated yet when the signal comes.
    connect(scrollBar, &QScrollBar::actionTriggered, this,
            [this, scrollBar](int) { scrollOffset_ = scrollBar->sliderPosition(); });
    // The range grows as the rows are laid out. With 400 remembered, a maximum of 250 scrolls to
    // 250 for now, and a later one of 600 reaches 400, since scrollOffset_ itself is not lowered.
    connect(scrollBar, &QScrollBar::rangeChanged, scrollBar,
            [this, scrollBar](int, int max) { scrollBar->setValue(std::min(scrollOffset_, max)); });
    return list;
}

const models::ViewerSpectrumAccess* SeatGrantManagementPage::loadedAccess(const Uuid& viewerId,
                                                                           std::int64_t productId) const {
    // The result points into a map that the next successful load clears, so it has to be used
    // before any await; runBatch() turns it into a status at once.
    if (product_) {
        const auto found = accessByViewer_.find(viewerId);
        return found == accessByViewer_.end() ? nullptr : found->second.get();
    }
    const auto found = accessByProduct_.find(productId);
    return found == accessByProduct_.end() ? nullptr : found->second.get();
}

// After every await only locals are used until `self` says the page is still there.
QCoro::Task<bool> SeatGrantManagementPage::grantSeat(std::int64_t spectrumProductId, Uuid viewerId, bool fromBatch,
                                                     bool silent) {
    QPointer<SeatGrantManagementPage> self(this);
    // Bound to a local, because after an await the member could only be reached through a page
    // that may be gone.
    auto& container = container_;
    const auto controller = this->controller();
    // Derived exactly as buildList() derives it, so that the mark lands on the row that was
    // pressed.
    const QString rowKey = product_ ? viewerRowKey(viewerId) : spectrumRowKey(spectrumProductId);
    const auto state = controller->current();
    // A key already pending blocks both kinds of call. The busy flag blocks only single ones,
    // since a batch has set it itself before it comes here.
    if (state.pendingKeys.contains(rowKey) || (!fromBatch && state.busy)) co_return false;
    // A second guard next to the pending keys: refresh() clears those, but not the grants in
    // flight.
    if (!controller->beginGrant(rowKey)) co_return false;
    controller->setPending(rowKey, true);
    bool granted = false;
    try {
        const auto result = co_await container.read(app::state::clientProvider)
                                ->spectrumAccess()
                                .grantViewerAccess(spectrumProductId, viewerId);
        // With the page gone there is nothing to show; the marks below are still removed and the
        // answer is false.
        if (!self) {
        } else if (result->success()) {
            if (!silent) showPlainToast(self, QStringLiteral("已开通读者访问"));
            granted = true;
        } else if (isShortfall(*result)) {
            // A batch waits for the dialog too, then goes on; the grant is not repeated.
            const bool commercial = result->errorCode() == GrantAccessErrorCode::insufficientCommercialBalance;
            (void)co_await balance::showRechargeDialogForCurrentUser(
                self, container,
                shortfallOf(*result, commercial ? QStringLiteral("开通学生访问需要额度")
                                                : QStringLiteral("开通读者访问需要消耗积分")));
        } else if (!silent) {
            // The server's own words are preferred; the fixed text is used only when the message
            // is unset.
            showWarningToast(self, result->errorMessage().value_or(QStringLiteral("开通失败")));
        }
    } catch (...) {
        // `silent` does not reach this: an exception inside a batch is reported too, and the row
        // then counts as failed.
        reportIfShown(self, QStringLiteral("SeatGrantManagementPage.grantSeat"));
    }
    // Success, refusal, shortfall and exception all pass here. Leaving either mark behind would
    // block the row for later grants.
    controller->setPending(rowKey, false);
    controller->endGrant(rowKey);
    // False as well when the page went away during the call, so that callers take no further step
    // for it.
    co_return granted && self;
}

// Adds energy to a seat that is already open. It asks for no refresh, so the loaded accesses and
// the selection stay as they are.
QCoro::Task<bool> SeatGrantManagementPage::rechargeEnergy(std::int64_t spectrumProductId, Uuid viewerId,
                                                          QString rowKey) {
    QPointer<SeatGrantManagementPage> self(this);
    auto& container = container_;
    const auto controller = this->controller();
    const auto state = controller->current();
    if (state.pendingKeys.contains(rowKey) || state.busy) co_return false;
    // Set before the first await, so a second press on the same row meets the check above.
    controller->setPending(rowKey, true);
    bool done = false;
    try {
        const auto result = co_await container.read(app::state::clientProvider)
                                ->spectrumAccess()
                                .rechargeViewerEnergy(spectrumProductId, viewerId);
        if (!self) {
        } else if (result->success()) {
            showPlainToast(self, QStringLiteral("已充值能量"));
            done = true;
        } else if (isShortfall(*result)) {
            // The wording follows the error code alone, whereas shortfallOf() also wants the
            // commercial balance before it marks the request as commercial only.
            const bool commercial = result->errorCode() == GrantAccessErrorCode::insufficientCommercialBalance;
            (void)co_await balance::showRechargeDialogForCurrentUser(
                self, container,
                shortfallOf(*result, commercial ? QStringLiteral("补充学习能量需要额度（积分不可用于该扣费）")
                                                : QStringLiteral("补充学习能量需要消耗积分")));
        } else {
            showWarningToast(self, result->errorMessage().value_or(QStringLiteral("充值失败")));
        }
    } catch (...) {
        reportIfShown(self, QStringLiteral("SeatGrantManagementPage.rechargeEnergy"));
    }
    controller->setPending(rowKey, false);
    // As in grantSeat(), success counts only while the page is still there.
    co_return done && self;
}

QCoro::Task<bool> SeatGrantManagementPage::submitRevoke(std::int64_t spectrumProductId, Uuid viewerId, QString rowKey,
                                                        bool fromBatch, bool silent, bool refreshAfter) {
    QPointer<SeatGrantManagementPage> self(this);
    auto& container = container_;
    const auto controller = this->controller();
    const auto state = controller->current();
    // The same rule as for a grant: a pending row is refused, and a busy page refuses only calls
    // from outside the batch.
    if (state.pendingKeys.contains(rowKey) || (!fromBatch && state.busy)) co_return false;
    controller->setPending(rowKey, true);
    bool revoked = false;
    try {
        const bool answer = co_await container.read(app::state::clientProvider)
                                ->spectrumAccess()
                                .revokeViewerAccess(spectrumProductId, viewerId);
        if (!self) {
        } else if (answer) {
            // A batch passes false here, because a refresh clears the busy flag and the selection
            // and would do so after its first row.
            if (refreshAfter) controller->refresh();
            if (!silent) showPlainToast(self, QStringLiteral("已取消读者访问"));
            revoked = true;
        } else if (!silent) {
            // The answer is a bare truth value, so there is no server message to show.
            showWarningToast(self, QStringLiteral("取消失败"));
        }
    } catch (...) {
        reportIfShown(self, QStringLiteral("SeatGrantManagementPage.submitRevoke"));
    }
    // After a refresh the key is already gone and this erases nothing; on the other paths it frees
    // the row.
    controller->setPending(rowKey, false);
    co_return revoked && self;
}

QCoro::Task<> SeatGrantManagementPage::runBatch(BatchAction action) {
    QPointer<SeatGrantManagementPage> self(this);
    const auto controller = this->controller();
    // A copy taken once: selecting other rows while the dialog is open or the batch runs does not
    // change its targets.
    const auto state = controller->current();
    const bool byReader = product_ != nullptr;
    const bool granting = action == BatchAction::grant;
    // Holds everything a call needs, so the loop reads neither the selection nor the access maps
    // again while the list is being rebuilt.
    struct Target {
        std::int64_t productId = 0;
        Uuid viewerId;
        QString rowKey;
        SeatStatus status = SeatStatus::notGranted;
    };
    std::vector<Target> targets;
    if (byReader) {
        if (!state.spectrumProductId) co_return;
        // Goes through the selection in its stored order, which becomes the order of the calls.
        for (const auto& viewer : state.selectedViewerIds)
            targets.push_back({*state.spectrumProductId, viewer, viewerRowKey(viewer),
                               seatStatusOf(loadedAccess(viewer, *state.spectrumProductId))});
    } else {
        if (!state.viewerId) co_return;
        for (const auto product : state.selectedSpectrumProductIds)
            targets.push_back({product, *state.viewerId, spectrumRowKey(product),
                               seatStatusOf(loadedAccess(*state.viewerId, product))});
    }
    // A grant skips the open seats; a cancel runs on the open ones only.
    std::erase_if(targets, [granting](const Target& t) {
        // Of a granted, a cancelled and a never opened row, a grant keeps the last two and a
        // cancel only the first.
        return granting ? t.status == SeatStatus::granted : t.status != SeatStatus::granted;
    });
    if (targets.empty()) {
        // `this` may still be used directly, since nothing has been awaited yet.
        showPlainToast(this, granting ? QStringLiteral("无可开通的读者访问") : QStringLiteral("无可取消的读者访问"));
        co_return;
    }
    // Of 5 targets with 2 cancelled ones, the text speaks of 3 new seats and 2 restored. For a
    // cancel the count is 0, as only granted rows are left.
    const int restored = int(std::count_if(targets.begin(), targets.end(),
                                           [](const Target& t) { return t.status == SeatStatus::cancelled; }));
    const QString title = granting ? QStringLiteral("批量开通读者访问") : QStringLiteral("批量取消读者访问");
    const QString text = granting ? seatBatchGrantText(int(targets.size()) - restored, restored, byReader)
                                  : seatBatchRevokeText(int(targets.size()), byReader);
    const auto confirmed = co_await ui::showDialog(this, [title, text]() -> QWidget* {
        auto* dialog = new ui::Dialog(title, text);
        dialog->setObjectName(QStringLiteral("seat-grant-batch-dialog"));
        dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline, false);
        dialog->addCloseAction(QStringLiteral("确认"), ui::ButtonVariant::primary, true);
        return dialog;
    });
    // Nothing has been changed up to here, so leaving now needs no cleanup.
    if (!self || !confirmed.toBool()) co_return;
    // From here on single grants, recharges and cancels are refused until the batch lowers the
    // flag again.
    controller->setBusy(true);
    int succeeded = 0;
    std::vector<Target> failed;
    try {
        // One call at a time: each is awaited before the next starts.
        for (const auto& target : targets) {
            // A page that is gone starts no further call.
            if (!self) break;
            // The flags mark the call as coming from the batch and keep its toasts quiet, as one
            // toast sums up the end; the last one holds back the refresh of a cancel.
            const bool done = granting ? co_await self->grantSeat(target.productId, target.viewerId, true, true)
                                       : co_await self->submitRevoke(target.productId, target.viewerId, target.rowKey,
                                                                     true, true, false);
            // A row refused because it was already pending also returns false and is listed with
            // the failures.
            if (done) ++succeeded;
            else failed.push_back(target);
        }
    } catch (...) {
        // The flag has to come down before the exception leaves, or the page would stay locked.
        controller->setBusy(false);
        throw;
    }
    if (self) {
        if (const auto toast = seatBatchResultText(granting ? QStringLiteral("开通") : QStringLiteral("取消"), succeeded,
                                                   int(failed.size())))
            showPlainToast(self, *toast);
        // Must come before the selection below, because refresh() empties both selections. With 3
        // done and 2 failed, the list reloads and just those 2 end up selected, ready for another
        // try.
        if (succeeded > 0) controller->refresh();
        // A grant keeps its failures selected even when none succeeded; a
        // cancel only after a partial success (otherwise nothing changed).
        if (!failed.empty() && (granting || succeeded > 0)) {
            if (byReader) {
                std::vector<Uuid> viewers;
                for (const auto& target : failed) viewers.push_back(target.viewerId);
                controller->setSelectedViewers(std::move(viewers));
            } else {
                std::vector<std::int64_t> spectra;
                for (const auto& target : failed) spectra.push_back(target.productId);
                controller->setSelectedSpectra(std::move(spectra));
            }
        }
    }
    // Needed when nothing succeeded or the page is gone, as no refresh has cleared the flag then.
    controller->setBusy(false);
}

void SeatGrantManagementPage::showUserDetails(const models::Ptr<models::User>& user) {
    // A missing user or profile counts as having no address; the display name below is given the
    // user as it is.
    const auto email = user && user->userProfile() ? user->userProfile()->email() : std::nullopt;
    const QString name = account::userDisplayName(user);
    // An unset address and an empty one are shown alike.
    const QString mail = email && !email->isEmpty() ? *email : QStringLiteral("未绑定");
    // The texts are worked out beforehand and passed as parameters, which live in the coroutine's
    // frame for as long as the dialog is open.
    platform::async::startDetached(
        [](QPointer<SeatGrantManagementPage> page, QString name, QString mail) -> QCoro::Task<> {
            if (!page) co_return;
            (void)co_await ui::showDialog(page, [name, mail]() -> QWidget* {
                auto* dialog = new ui::Dialog(QStringLiteral("用户详情"));
                dialog->setObjectName(QStringLiteral("seat-grant-user-details"));
                auto* lines = new QWidget;
                auto* column = new QVBoxLayout(lines);
                column->setContentsMargins(0, 0, 0, 0);
                // labelValueLine() shows the value as plain text, so markup in a user's name is
                // not rendered here either.
                column->addWidget(labelValueLine(QStringLiteral("昵称"), name));
                column->addWidget(labelValueLine(QStringLiteral("邮箱"), mail));
                dialog->setBody(lines);
                dialog->addCloseAction(QStringLiteral("关闭"), ui::ButtonVariant::outline);
                return dialog;
            });
        }(QPointer<SeatGrantManagementPage>(this), name, mail));
}

}  // namespace commerce::seats::views
