/*
 * Turns a config into a laid-out map on one of two canvases, or into an empty page. Config
 * changes, theme changes and the watched switch lead to layOutMap, which makes the index source,
 * picks the canvas, builds the map and hands it over. refreshCards is the short path: it swaps
 * single cards in place without a new layout. source_ is what the next build reads, while
 * builtSource_, lineSpecs_ and builtTheme_ describe the last build and decide what the next one
 * may reuse.
 */
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"

#include "platform/state/provider_watcher.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/highlights/show_node_index.h"
#include "spectrum_editor/views/mindmap/canvas/mind_map_index_source.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_canvas.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace mindmap::canvas {

namespace {

// The padded map's boundary margin without an overlay.
constexpr double kViewerBoundaryMargin = 16;

}  // namespace

MindmapView::MindmapView(platform::state::Container* container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    emptyPage_ = new QWidget(this);
    auto* centre = new QVBoxLayout(emptyPage_);
    centre->setAlignment(Qt::AlignCenter);
    emptyText_ = new platform::ui::Label(QStringLiteral("空题谱"), platform::ui::TextRole::bodyMedium,
                                         platform::ui::ColorRole::mutedForeground, emptyPage_);
    centre->addWidget(emptyText_, 0, Qt::AlignCenter);
    stack_->addWidget(emptyPage_);
    if (container_) {
        watcher_ = new platform::state::ProviderWatcher(this, *container_, [this] { layOutMap(); });
    }
}

MindmapView::~MindmapView() = default;

void MindmapView::setConfig(MindmapViewConfig config) {
    // A source belongs to one index, so it survives a config that brings the same pointer.
    // builtSource_ stays on purpose: the next build still takes id texts and cards from it.
    if (config.index != config_.index) source_.reset();
    // Compared before the move below, while config still holds its pointer. Passing the same
    // widget again neither deletes it nor adds it to the column twice.
    const bool newOnboarding = onboarding_ != config.onboarding;
    if (onboarding_ && newOnboarding) onboarding_->deleteLater();
    config_ = std::move(config);
    onboarding_ = config_.onboarding;
    if (onboarding_ && newOnboarding) {
        onboarding_->setParent(emptyPage_);
        auto* column = static_cast<QBoxLayout*>(emptyPage_->layout());
        column->addWidget(onboarding_);
        column->setAlignment(onboarding_, Qt::AlignCenter);
    }
    rebuild();
}

void MindmapView::rebuild() {
    if (watcher_) {
        // With a container the layout runs as the watcher's callback, because layOutMap reads the
        // switch through watch.
        watcher_->refresh();
    } else {
        layOutMap();
    }
}

bool MindmapView::refreshCards(const std::unordered_set<editor::Uuid>& nodeIds, MindmapNodeBuilder builder) {
    MindmapCanvas* canvas = this->canvas();
    // Cards measured under another theme cannot be compared with new ones, so a theme that differs
    // from the built one also sends the caller to a full build.
    if (!canvas || !source_ || !builder || !config_.nodeBuilder || !(theme() == builtTheme_)) return false;
    std::vector<std::pair<int, cards::MindmapNodeCard>> next;
    // The places are matched by the graph's node numbers, which sit in the
    // places themselves: a tap on a large map changes two cards, and the walk
    // must not read every card's record to find them.
    std::vector<int> numbers;
    for (const auto& id : nodeIds)
        if (const auto number = source_->numberOf(id)) numbers.push_back(*number);
    if (!numbers.empty()) {
        const auto places = canvas->mapLayout().places();
        for (int i = 0; i < int(places.size()); ++i) {
            const auto& place = places[std::size_t(i)];
            if (std::find(numbers.begin(), numbers.end(), place.node) == numbers.end()) continue;
            const CanvasCard* shown = canvas->cardOf(i);
            // A place without a shown card is passed over; it does not make the call fail.
            if (!shown || !shown->card.node) continue;
            auto card = builder(this, source_->recordAt(place.node), source_->recordAt(place.parentNode));
            if (!card.node) card.node = source_->recordAt(place.node);
            // Replacements wait in next until all have been measured. If the third of three cards
            // differs in size, this return leaves the first two as they were on the canvas.
            if (!cards::NodeCardCache::measuresAlike(card, shown->card)) return false;
            next.emplace_back(i, std::move(card));
        }
    }
    for (auto& [place, card] : next) canvas->replaceCard(place, std::move(card));
    // Full builds that follow must use this builder too, or they would bring the old cards back.
    config_.nodeBuilder = std::move(builder);
    return true;
}

void MindmapView::themeChanged() {
    Themed<QWidget>::themeChanged();
    // Widgets hear of a possible change when first shown too; measure again
    // only for a theme that really differs.
    if (config_.nodeBuilder && !(theme() == builtTheme_)) rebuild();
}

MindmapCanvas* MindmapView::canvas() const {
    // A canvas can exist behind the empty page, so the page in front decides and not the pointers.
    if (stack_->currentWidget() == emptyPage_) return nullptr;
    return viewport_ ? viewport_->canvas() : plainCanvas_;
}

bool MindmapView::showsEmptyState() const { return stack_->currentWidget() == emptyPage_; }

QWidget* MindmapView::emptyStateView() const {
    if (!showsEmptyState()) return nullptr;
    // isVisibleTo does not depend on the window being shown, so the answer is right before the
    // first show as well.
    return onboarding_ && onboarding_->isVisibleTo(emptyPage_) ? onboarding_.data() : emptyText_;
}

void MindmapView::ensureCanvas() {
    // Only one of the two canvases exists at a time. Changing between them deletes the other,
    // together with the layout, pan and zoom it held.
    if (config_.overlayBuilder) {
        if (plainCanvas_) {
            stack_->removeWidget(plainCanvas_);
            delete plainCanvas_;
            plainCanvas_ = nullptr;
        }
        if (!viewport_) {
            viewport_ = new MindmapViewport(config_.overlayBuilder, config_.canvasMargin, config_.overlayPenGate,
                                            config_.overlayTrackpadDraws, this);
            stack_->addWidget(viewport_);
        }
        return;
    }
    if (viewport_) {
        stack_->removeWidget(viewport_);
        delete viewport_;
        viewport_ = nullptr;
    }
    if (!plainCanvas_) {
        plainCanvas_ = new MindmapCanvas(this);
        plainCanvas_->setBoundaryMargin(kViewerBoundaryMargin);
        stack_->addWidget(plainCanvas_);
    }
}

void MindmapView::layOutMap() {
    showOrderNumbers_ = watcher_ ? watcher_->watch(editor::showNodeIndexProvider) : true;
    lastReusedCards_ = 0;
    if (!config_.index || !config_.nodeBuilder) {
        // Nothing to share texts or cards with: the old index is let go now.
        builtSource_.reset();
        lineSpecs_.clear();
        stack_->setCurrentWidget(emptyPage_);
        return;
    }
    // The next source takes the id texts of the records it shares with the last.
    if (!source_) source_ = std::make_shared<const MindMapIndexSource>(config_.index, builtSource_.get());
    ensureCanvas();
    // canvas() would return null here while the empty page is still in front, as on the first
    // build.
    MindmapCanvas* canvas = viewport_ ? viewport_->canvas() : plainCanvas_;
    const auto& theme = this->theme();
    // Must come before builtTheme_ is overwritten; afterwards the two would be equal each time.
    const bool sameLooks = theme == builtTheme_;
    builtTheme_ = theme;
    MapSpec spec;
    spec.source = source_;
    spec.context = this;
    spec.nodeBuilder = config_.nodeBuilder;
    spec.diffStatuses = &config_.diffStatuses;
    spec.lineSpecResolver = config_.lineSpecResolver;
    spec.showOrderNumbers = showOrderNumbers_;
    // Reuse needs a last build to take from: builtSource_ is null after a pass without an index,
    // and the layout is empty when the last map had no roots. Another theme rules it out too,
    // since the old cards were measured for the previous one.
    if (config_.changedSinceLast && builtSource_ && sameLooks && !canvas->mapLayout().isEmpty()) {
        spec.reuse = MapReuse{builtSource_.get(), &canvas->mapLayout(), &canvas->cards(), &lineSpecs_,
                              &*config_.changedSinceLast};
    }
    auto [map, cards, lineSpecs, reused] = canvas::buildMap(spec, cache_, theme, canvas->takeSpareLayout());
    lastReusedCards_ = reused;
    // Replaced only after buildMap has returned, because spec.reuse points at lineSpecs_ and at
    // the old source while it runs.
    lineSpecs_ = std::move(lineSpecs);
    builtSource_ = source_;
    if (map.isEmpty()) {
        const bool onboarding = config_.type == MindmapType::edit && onboarding_;
        emptyText_->setVisible(!onboarding);
        if (onboarding_) onboarding_->setVisible(onboarding);
        stack_->setCurrentWidget(emptyPage_);
        // The canvas gets the empty map too, so the next build finds nothing there to reuse and
        // the old cards are let go.
        canvas->showLayout(std::move(map), MapCards());
        return;
    }
    canvas->showLayout(std::move(map), std::move(cards));
    stack_->setCurrentWidget(viewport_ ? static_cast<QWidget*>(viewport_) : canvas);
    // Comes after showLayout, because the viewport computes the overlay's box from the layout its
    // canvas holds.
    if (viewport_) {
        viewport_->rebuild(config_.overlayBuilder, config_.canvasMargin, config_.overlayPenGate,
                           config_.overlayTrackpadDraws);
    }
}

}  // namespace mindmap::canvas
