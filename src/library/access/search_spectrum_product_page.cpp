/*
 * Shows the search field and, below it, a body that is replaced as a whole when the provider's
 * state changes. Text goes from the field through runSearch() to the notifier; the new state comes
 * back through the watcher to update(), which builds one row per hit with addRow(). Row buttons
 * start detached coroutines that call the notifier again, so their effect on the rows also arrives
 * through update(). A separate subscription to the reader's requests refreshes the access data
 * after an approval. Callbacks and coroutines that can outlast the page hold it by QPointer and
 * test that first.
 */
#include "library/access/search_spectrum_product_page.h"

#include "app/router/route_extras.h"
#include "app/router/route_paths.h"
#include "app/shared_views/learner_panels.h"
#include "app/shared_views/small_shared_views.h"
#include "community/feedback/report_more_actions_button.h"
#include "community/social/request_notifier.h"
#include "content/format/plain_text.h"
#include "content/toolbar/hover_highlight_tile.h"
#include "learning/page/learning_access.h"
#include "library/access/search_spectrum_product_notifier.h"
#include "library/publish/publish_toasts.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/divider.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"
#include "protocol/models/reports_crashes.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace library::access {

namespace ui = platform::ui;
namespace models = protocol::models;
using HitPtr = models::Ptr<models::SpectrumProductSearchResult>;

namespace {

// The report target of a hit: the product, else the spectrum, else none.
std::optional<app::router::UgcReportTarget> reportTargetOf(const models::SpectrumProductSearchResult& hit) {
    // Starts as a product report and is switched to a spectrum only when there is no product id.
    // Product 7 with spectrum 40 reports 7 as a product; spectrum 40 alone reports 40 as a
    // spectrum. With neither id, addRow() leaves out the report button.
    app::router::UgcReportTarget target{.type = models::UgcReportTargetType::spectrumProduct,
                                        .path = QStringLiteral("searchSpectrumProduct"),
                                        .title = hit.name()};
    if (hit.productId()) target.intId = hit.productId();
    else if (hit.spectrumId()) {
        target.type = models::UgcReportTargetType::spectrum;
        target.intId = hit.spectrumId();
    } else {
        return std::nullopt;
    }
    return target;
}

// Returned without a parent; the layout it is added to takes it over.
QWidget* statusText(const QString& text) {
    auto* label = new ui::Label(text, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    label->setObjectName(QStringLiteral("search-row-status"));
    return label;
}

}  // namespace

SearchSpectrumProductPage::SearchSpectrumProductPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("search-spectrum-product-page"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* header = new ui::PageHeader(QStringLiteral("搜索题谱"));
    header->addLeading(new app::shared_views::AppBackButton);
    column_->addWidget(header);

    auto* fieldRow = new QWidget;
    auto* fieldLine = new QHBoxLayout(fieldRow);
    fieldLine->setContentsMargins(16, 12, 16, 12);
    fieldLine->setSpacing(8);
    field_ = new ui::TextField;
    field_->setPlaceholderText(QStringLiteral("输入题谱ID、名称或描述"));
    auto* go = ui::Button::iconButton(ui::icons::search, ui::ButtonVariant::ghost);
    go->setObjectName(QStringLiteral("search-button"));
    fieldLine->addWidget(field_, 1);
    fieldLine->addWidget(go);
    column_->addWidget(fieldRow);
    // Return and the button take the same path. The text is read when the signal fires and passed
    // on untrimmed, and an empty field starts a search too.
    connect(field_, &ui::TextField::returnPressed, this, [this] { runSearch(field_->text()); });
    connect(go, &ui::Button::clicked, this, [this] { runSearch(field_->text()); });

    body_ = new QWidget;
    column_->addWidget(body_, 1);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();

    // An approval of one of the reader's requests: one toast per change,
    // then the access state again (and once more 2 s later).
    QPointer<SearchSpectrumProductPage> self(this);
    // Listens to the request provider apart from watcher_, since an approval calls for a toast and
    // reloads rather than a rebuild of the body. Errors of that provider are dropped by the empty
    // callback at the end.
    approvals_ = container.listen(
        community::social::requestProvider,
        [self](const std::optional<platform::state::AsyncValue<community::social::RequestState>>& previous,
               const platform::state::AsyncValue<community::social::RequestState>& next) {
            if (!self || !next.hasValue()) return;
            // There may be no earlier state, or one without a value; the null pointer then makes
            // the comparison run against an empty list.
            const auto* before = previous && previous->hasValue() ? &previous->value().accessRequests : nullptr;
            if (!hasNewlyApprovedRequest(before ? *before : std::vector<models::Ptr<models::SpectrumAccessRequest>>{},
                                         next.value().accessRequests))
                return;
            library::publish::showPlainToast(self, QStringLiteral("您的申请已被批准"));
            platform::async::startDetached(self->notifier()->refreshAccessSnapshot(),
                                           QStringLiteral("SearchSpectrumProductNotifier.refreshAccessSnapshot"));
            // The row's "进入学习" opens a learning page that looks the new
            // access up in the reader's own list: that list loads again too,
            // as after a grant to self, or the page finds no such access.
            self->container_.invalidate(learning::page::viewerClientProvider);
        },
        platform::state::ErrorCallback([](std::exception_ptr) {}));
}

SearchSpectrumProductPage::~SearchSpectrumProductPage() = default;

// The shared pointer lets a coroutine keep the notifier across an await during which the page may
// be destroyed.
std::shared_ptr<SearchSpectrumProductNotifier> SearchSpectrumProductPage::notifier() const {
    return container_.read(searchSpectrumProductProvider.notifier());
}

// Doesn't wait for the search: its outcome reaches the page through the provider. The QPointer
// turns null with the page, and a failure after that shows no toast.
void SearchSpectrumProductPage::runSearch(const QString& text) {
    platform::async::startDetached(notifier()->searchSpectrumProducts(text, QPointer<QWidget>(this)),
                                   QStringLiteral("SearchSpectrumProductNotifier.searchSpectrumProducts"));
}

// Picks one of four bodies, and the order of the tests matters because value() is read only after
// hasValue() has held. Nothing is carried over from the old body, so whatever must survive a
// rebuild belongs in the notifier's state.
void SearchSpectrumProductPage::update() {
    const auto value = watcher_->watch(searchSpectrumProductProvider);
    QWidget* next = nullptr;
    // An error with a reload under way is not shown as an error; it falls through to the tests
    // below.
    if (value.hasError() && !value.isLoading()) {
        // Two loading flags are in play: value.isLoading() belongs to the provider, while the one
        // inside the value is set by the notifier for a running search.
        next = new app::shared_views::AsyncErrorView(value.error(), value.stackTrace());
    } else if (!value.hasValue() || value.value().isLoading) {
        next = new app::shared_views::SpectrumSearchSkeleton;
    } else if (value.value().products.empty()) {
        // The initial state from build() has no hits and no loading flag, so it takes this branch
        // as well.
        auto* none = new ui::Label(QStringLiteral("暂无搜索结果"), ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
        none->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        none->setContentsMargins(0, 24, 0, 0);
        next = none;
    } else {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("search-results"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        // The rows go in once the list is in place: setting a full list
        // would size every row for the scroll area's width before it has one.
        auto* scroll = new ui::ScrollArea;
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        bool first = true;
        // One state for every row: reading it per row copied all the hits
        // and the access maps once for each of them.
        const auto& state = value.value();
        // `state` refers into `value`, which lives to the end of this function; anything a row
        // needs later, on a click, has to be copied into its handler.
        for (const auto& hit : state.products) {
            if (!hit) continue;
            // Tied to the rows really added, not to the index: three hits with a null in the
            // middle give two rows and one divider, and a leading null leaves no divider at the
            // top.
            if (!first) rows->addWidget(new ui::Divider);
            first = false;
            addRow(rows, hit, state.access);
        }
        // Takes up the spare height, so a few rows stay together at the top of the resizable list.
        rows->addStretch(1);
        next = scroll;
    }
    column_->removeWidget(body_);
    // A button of the old rows may be what is being clicked.
    body_->hide();
    // Deletion waits for the event loop, which is why the old body is taken out of the layout and
    // hidden first; otherwise it could still be seen beside the new one.
    body_->deleteLater();
    body_ = next;
    column_->addWidget(body_, 1);
}

// Lays out a row in one of two ways. For enterLearning the whole tile is the button; for the other
// kinds the tile is passive and its trailing part holds a button or a status text. `hit` must not
// be null, which update() checks.
void SearchSpectrumProductPage::addRow(QVBoxLayout* rows, const HitPtr& hit, const AccessSnapshot& access) {
    const auto state = searchRowStateOf(*hit, access);
    // The description is stored as delta JSON, so it is turned into plain text before it can serve
    // as a subtitle.
    const QString description = content::format::deltaJsonToPlainText(hit->description()).trimmed();
    auto* tile = new ui::ListTile(hit->name(), description);
    tile->setObjectName(QStringLiteral("search-row"));
    // Names and descriptions are other users' words: plain text only.
    tile->titleLabel()->setTextFormat(Qt::PlainText);
    tile->subtitleLabel()->setTextFormat(Qt::PlainText);
    tile->subtitleLabel()->setMaxLines(2);
    const auto report = reportTargetOf(*hit);
    QPointer<SearchSpectrumProductPage> self(this);

    auto* line = new QHBoxLayout;
    // Added to `rows` before it is filled, so widgets put into the line get the list widget as
    // their parent straight away.
    rows->addLayout(line);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(4);
    if (state.kind == SearchRowKind::enterLearning) {
        auto* enter = new QWidget;
        auto* label = new QHBoxLayout(enter);
        label->setContentsMargins(0, 0, 0, 0);
        label->setSpacing(4);
        auto* text = new ui::Label(QStringLiteral("进入学习"), ui::TextRole::bodyMedium, ui::ColorRole::primary);
        text->setWeight(600);
        auto* icon = new ui::IconView(ui::icons::chevronRight, 18);
        label->addWidget(text);
        label->addWidget(icon);
        tile->setTrailing(enter);
        tile->setClickable(true);
        // Set whenever the kind is enterLearning, as searchRowStateOf() returns that kind only
        // with an access id. The number is copied out because `state` is gone by the time of a
        // click.
        const auto accessId = *state.accessId;
        connect(tile, &ui::ListTile::clicked, this, [self, accessId] {
            // With the page gone or no router found for it, the click does nothing.
            if (auto* router = self ? platform::router::PageHost::routerOf(self) : nullptr)
                router->push(app::router::learningRoutePath(accessId));
        });
        line->addWidget(tile, 1);
        // Stands beside the tile, not in its trailing part, so that a click on it falls outside
        // the clickable tile.
        if (report) line->addWidget(new community::feedback::ReportMoreActionsButton(*report));
        return;
    }
    auto* trailing = new QWidget;
    auto* group = new QHBoxLayout(trailing);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(4);
    if (report) group->addWidget(new community::feedback::ReportMoreActionsButton(*report));
    switch (state.kind) {
    case SearchRowKind::grantToSelf: {
        auto* grant = new ui::Button(QStringLiteral("免费授予作者本人"), ui::ButtonVariant::primary);
        grant->setSize(ui::ButtonSize::small);
        // Captures a copy of the hit pointer, since the reference passed to addRow() doesn't last
        // until the click.
        connect(grant, &ui::Button::clicked, this, [self, hit] {
            if (self) platform::async::startDetached(self->onGrantToSelf(hit));
        });
        group->addWidget(grant);
        break;
    }
    case SearchRowKind::opening:
        group->addWidget(statusText(QStringLiteral("已通过，开通中…")));
        break;
    case SearchRowKind::requestAccess:
    case SearchRowKind::requestAgain: {
        // A first request and one after a rejection share the handler and the dialog; only the
        // caption and the button style differ.
        const bool again = state.kind == SearchRowKind::requestAgain;
        auto* ask = new ui::Button(again ? QStringLiteral("重新申请") : QStringLiteral("申请访问"),
                                   again ? ui::ButtonVariant::outline : ui::ButtonVariant::primary);
        ask->setSize(ui::ButtonSize::small);
        // False only for a hit without a product id, for which no request could be sent.
        ask->setEnabled(state.enabled);
        connect(ask, &ui::Button::clicked, this, [self, hit] {
            if (self) platform::async::startDetached(self->onRequestAccess(hit));
        });
        group->addWidget(ask);
        break;
    }
    case SearchRowKind::pending:
        group->addWidget(statusText(QStringLiteral("审批中")));
        break;
    // Already handled by the early return above; listed so that the switch names each kind.
    case SearchRowKind::enterLearning:
        break;
    }
    tile->setTrailing(trailing);
    line->addWidget(new content::toolbar::HoverHighlightTile(tile), 1);
}

// Static and without access to the page's members. The name is taken by value because the
// coroutine and the dialog builder use it after the caller's expression has ended.
QCoro::Task<std::optional<QString>> SearchSpectrumProductPage::promptRequestMessage(QWidget* context,
                                                                                    QString productName) {
    const auto answer = co_await ui::showDialog(context, [productName]() -> QWidget* {
        auto* dialog = new ui::Dialog(QStringLiteral("申请访问"));
        dialog->setObjectName(QStringLiteral("request-access-dialog"));
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(new ui::Label(QStringLiteral("题谱"), ui::TextRole::small, ui::ColorRole::mutedForeground));
        auto* name = new ui::Label(productName, ui::TextRole::bodyMedium);
        // The product name is another user's text, so it is kept from being read as rich text here
        // as in the rows.
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        column->addWidget(name);
        column->addSpacing(6);
        column->addWidget(new ui::Label(QStringLiteral("留言（可选）"), ui::TextRole::small, ui::ColorRole::mutedForeground));
        // The field lives and goes with the dialog.
        auto* message = new ui::TextArea(1, 3);
        message->setObjectName(QStringLiteral("request-access-message"));
        message->setPlaceholderText(QStringLiteral("给作者留言说明需求"));
        column->addWidget(message);
        dialog->setBody(body);
        dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline);
        auto* submit = new ui::Button(QStringLiteral("提交申请"), ui::ButtonVariant::primary);
        submit->setObjectName(QStringLiteral("request-access-submit"));
        QObject::connect(submit, &ui::Button::clicked, dialog, [dialog, message] {
            // The text becomes the dialog's result. "  hi " is returned as "hi", and a field of
            // spaces as an empty but valid string, which is still a submission.
            ui::closeModalOf(dialog, message->text().trimmed());
        });
        dialog->addAction(submit);
        return dialog;
    });
    // An invalid result means the dialog closed without a submission. Testing for empty text
    // instead would turn a request without a message into a cancellation.
    if (!answer.isValid()) co_return std::nullopt;
    co_return answer.toString();
}

// The hit is taken by value, so it stays available while the dialog is open, even if a new search
// replaces the rows meanwhile.
QCoro::Task<> SearchSpectrumProductPage::onRequestAccess(HitPtr hit) {
    QPointer<SearchSpectrumProductPage> self(this);
    // Fetched before the first await, because `this` may no longer exist afterwards; from there on
    // the code goes through `self` and this local.
    auto notifier = this->notifier();
    const auto message = co_await promptRequestMessage(this, hit->name());
    // Stops when the page has gone, the dialog was cancelled or the hit has no product id; the
    // dereferences below rely on the last two tests.
    if (!self || !message || !hit->productId()) co_return;
    // A submitted but empty message is passed on as none, so the two don't reach the notifier as
    // different cases.
    const auto request = co_await notifier->requestAccess(
        *hit->productId(), QPointer<QWidget>(self.data()), message->isEmpty() ? std::nullopt : message);
    // Null stands for a failure that the notifier has already handled, so only success gets a
    // toast here.
    if (self && request) library::publish::showPlainToast(self, QStringLiteral("已发送申请"));
}

QCoro::Task<> SearchSpectrumProductPage::onGrantToSelf(HitPtr hit) {
    QPointer<SearchSpectrumProductPage> self(this);
    // searchRowStateOf() offers the grant only with a spectrum id; the test guards the dereference
    // below for any other caller.
    if (!hit->spectrumId()) co_return;
    auto notifier = this->notifier();
    const bool granted = co_await notifier->grantOwnSpectrumToSelf(*hit->spectrumId(), QPointer<QWidget>(this));
    // The row itself is not touched here: the notifier has already put the new access into the
    // state, and update() redraws from that.
    if (self && granted) library::publish::showPlainToast(self, QStringLiteral("已免费授予作者本人"));
}

}  // namespace library::access
