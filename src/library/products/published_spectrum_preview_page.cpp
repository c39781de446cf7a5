/*
 * Shows the mind map of one published product and offers errata or rework according to its
 * moderation status. The watcher's callback runs update(), which replaces the body only when a
 * different map object arrives and otherwise leaves the canvas alone. mapBody() builds the canvas
 * with its overlays, and showBody() puts the result into the page's column. A tap on a card goes
 * through openProductNodePreview(), which can also be called without the page. The canvas and the
 * tap handlers hold shared pointers to the product, so its index stays valid for them.
 */
#include "library/products/published_spectrum_preview_page.h"

#include "app/router/route_extras.h"
#include "app/router/route_paths.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "content/format/plain_text.h"
#include "learning/preview/node_preview_page.h"
#include "learning/preview/preview_calls.h"
#include "library/products/published_spectrum_actions.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/index/product_mind_map.h"
#include "spectrum_editor/session/loading/product_mind_map_provider.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "spectrum_editor/views/mindmap/canvas/show_node_order_toggle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace library::products {

namespace ui = platform::ui;
namespace models = protocol::models;
using ProductPtr = std::shared_ptr<const editor::ProductMindMap>;

namespace {

// Also the guard for update(), which dereferences the product record and its id without another
// check once this has returned true.
bool offersErrata(const editor::ProductMindMap& map) {
    if (!map.product || !map.product->id()) return false;
    const auto status = map.product->moderationStatus();
    return status != models::ModerationStatus::pending && status != models::ModerationStatus::rejected;
}

}  // namespace

// Does nothing unless the context, the product record with its id, and the spectrum are all there.
void openProductNodePreview(QWidget* context, platform::state::Container& container, const ProductPtr& product,
                            editor::NodePtr node) {
    if (!context || !product || !product->product || !product->product->id() || !product->spectrum) return;
    auto& client = *container.read(app::state::clientProvider);
    // The spectrum's own id comes first, then the one on the product record, then 0. With no id on
    // the spectrum and 42 on the record, the preview is asked for 42.
    const auto spectrumId = product->spectrum->id().value_or(product->product->spectrumId().value_or(0));
    // The index lives as long as the map it is part of.
    std::shared_ptr<const editor::MindMapIndex> index(product, &product->index);
    auto args = learning::preview::productNodePreviewArgs(client, spectrumId, *product->product->id(), std::move(node),
                                                          std::move(index));
    platform::async::startDetached(learning::preview::pushNodePreviewPage(context, std::move(args)),
                                   QStringLiteral("openProductNodePreview"));
}

PublishedSpectrumPreviewPage::PublishedSpectrumPreviewPage(platform::state::Container& container,
                                                           std::int64_t spectrumProductId, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), productId_(spectrumProductId),
      watcher_(new platform::state::ProviderWatcher(this, container, [this] { update(); })), actions_(new QWidget) {
    setObjectName(QStringLiteral("PublishedSpectrumPreviewPage"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new app::shared_views::AppBackButton);
    header->addWidget(new ui::Label(QStringLiteral("预览已发布题谱"), ui::TextRole::titleMedium));
    header->addStretch();
    auto* actionRow = new QHBoxLayout(actions_);
    actionRow->setContentsMargins(0, 0, 0, 0);
    header->addWidget(actions_);
    // The header's widgets were created without a parent; adding the header to the page's own
    // column is what makes the page their parent and owner.
    column->addLayout(header);
    // Comes last, since update() fills the layout of actions_ and showBody() casts layout() to the
    // column built above.
    watcher_->refresh();
}

PublishedSpectrumPreviewPage::~PublishedSpectrumPreviewPage() = default;

// Takes over `body` and deletes the one before it at once, along with any canvas inside. map_ must
// therefore not point into the old body when this is called, which update() sees to. The first
// call deletes null, which does nothing.
void PublishedSpectrumPreviewPage::showBody(QWidget* body) {
    delete body_;
    body_ = body;
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
}

// A map wins over an error: the error is looked at only when valueOrNull() gives nothing. With
// neither, an empty widget fills the page.
void PublishedSpectrumPreviewPage::update() {
    const auto value = watcher_->watch(editor::productMindMapProvider(productId_));
    const auto* product = value.valueOrNull();
    if (!product) {
        // Forgetting the product matters when the same map object comes back after an error: the
        // identity check below would otherwise return early and leave the error view standing.
        shownProduct_ = nullptr;
        map_ = nullptr;
        // Only direct children are listed, because each deletes its own children; a recursive list
        // would go on to pointers that are already gone.
        qDeleteAll(actions_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        if (value.hasError()) {
            showBody(new app::shared_views::AsyncErrorView(value.error(), value.stackTrace()));
        } else {
            auto* empty = new QWidget;
            empty->setObjectName(QStringLiteral("preview-mindmaps-loading-empty"));
            showBody(empty);
        }
        return;
    }
    // Compares the object, not its content, so a repeated notification with the same map doesn't
    // rebuild the canvas.
    if (shownProduct_ == product->get()) return;
    shownProduct_ = product->get();
    qDeleteAll(actions_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    map_ = nullptr;
    if (offersErrata(**product)) {
        auto* errata = new ui::Button(QStringLiteral("勘误"), ui::ButtonVariant::outline);
        errata->setObjectName(QStringLiteral("published-preview-errata"));
        // Id and version are copied out here, so the click handler needs nothing from the map.
        // Without a spectrum the version stays unset.
        const auto productId = *(*product)->product->id();
        const auto version = (*product)->spectrum ? (*product)->spectrum->spectrumVersion() : std::nullopt;
        connect(errata, &QAbstractButton::clicked, this, [this, productId, version] {
            // Looked up at the click, so it is the router of the host the page is in by then;
            // without one the click does nothing.
            auto* router = platform::router::PageHost::routerOf(this);
            if (!router) return;
            app::router::MindmapEditRouteExtra extra;
            extra.mode = app::router::MindmapEditorMode::errata;
            extra.spectrumProductId = productId;
            extra.spectrumVersion = version;
            router->push(app::router::errataRoutePath(productId), extra);
        });
        actions_->layout()->addWidget(errata);
    }
    showBody(mapBody(*product));
}

// Returns the new body for showBody() and points map_ at its canvas. Canvas, order toggle and
// rework button share grid cell (0, 0), and their alignment puts the last two into corners.
QWidget* PublishedSpectrumPreviewPage::mapBody(const ProductPtr& product) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("published-preview-body"));
    auto* stack = new QGridLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* map = new mindmap::canvas::MindmapView(&container_);
    mindmap::canvas::MindmapViewConfig config;
    // Points at the index but shares ownership of the whole map, so nothing is copied and the
    // index can't go before its user.
    config.index = std::shared_ptr<const editor::MindMapIndex>(product, &product->index);
    config.type = mindmap::canvas::MindmapType::preview;
    // Lets the builder below capture the container alone rather than the page.
    auto* container = &container_;
    config.nodeBuilder = [container, product](QWidget* context, const editor::NodePtr& shown, const editor::NodePtr&) {
        mindmap::cards::MindmapNodeCard card;
        card.node = shown;
        card.tooltip = content::format::deltaJsonToPlainText(shown->title());
        // A tap may arrive after this widget is gone; the guarded pointer is then null and no
        // preview opens.
        const QPointer<QWidget> view(context);
        card.onTap = [view, container, product](const editor::NodePtr& tapped) {
            if (view) openProductNodePreview(view, *container, product, tapped);
        };
        return card;
    };
    map->setConfig(std::move(config));
    // The canvas goes in first, so that the widgets added to the same cell later lie above it.
    stack->addWidget(map, 0, 0);
    auto* order = new mindmap::canvas::ShowNodeOrderToggle(container_);
    order->setContentsMargins(8, 8, 8, 8);
    stack->addWidget(order, 0, 0, Qt::AlignBottom | Qt::AlignRight);
    const auto& record = product->product;
    // Never shown together with the errata button, as offersErrata() turns a rejected product
    // down.
    if (record && record->id() && record->moderationStatus() == models::ModerationStatus::rejected) {
        auto* rework = new ui::Button(QStringLiteral("修改并重新发布"), ui::ButtonVariant::destructive);
        rework->setObjectName(QStringLiteral("published-preview-rework"));
        const auto productId = *record->id();
        connect(rework, &QAbstractButton::clicked, this, [this, productId] {
            platform::async::startDetached(showUnpublishRejectedDialog(this, container_, productId),
                                           QStringLiteral("PublishedSpectrumPreviewPage.rework"));
        });
        // The holder's margins keep the button 8 pixels off the corner, over the map.
        auto* corner = new QWidget;
        auto* padding = new QHBoxLayout(corner);
        padding->setContentsMargins(8, 8, 8, 8);
        padding->addWidget(rework);
        stack->addWidget(corner, 0, 0, Qt::AlignTop | Qt::AlignRight);
    }
    map_ = map;
    return body;
}

}  // namespace library::products
