#include "spectrum_editor/views/mindmap/canvas/map_builder.h"

#include "spectrum_editor/views/mindmap/canvas/mind_map_index_source.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"

#include <QFontMetricsF>

namespace mindmap::canvas {

BuiltMap buildMap(const MapSpec& spec, cards::NodeCardCache& cache, const platform::ui::Theme& theme,
                  layout::MindmapLayout&& spare) {
    const auto& source = *spec.source;
    const QFont numberFont = orderNumberFont(theme);
    MapCards drawn;
    drawn.reserve(source.nodeCountHint());

    layout::LayoutInputs inputs;
    inputs.tree = &source;
    inputs.showOrderNumbers = spec.showOrderNumbers;
    // Numbers repeat across sibling groups: each is measured once a build.
    const QFontMetricsF numberMetrics(numberFont);
    std::vector<QSizeF> numberSizes;
    inputs.orderNumberSize = [&](int number) {
        if (number < 0) return orderNumberSize(numberFont, number);
        if (std::size_t(number) >= numberSizes.size()) numberSizes.resize(std::size_t(number) + 1, QSizeF(-1, -1));
        auto& size = numberSizes[std::size_t(number)];
        if (size.width() < 0) size = QSizeF(numberMetrics.horizontalAdvance(QString::number(number)), numberMetrics.height());
        return size;
    };
    inputs.connectorColor = paint::toArgb(paint::mindmapConnectorColor(theme));
    if (spec.diffStatuses && !spec.diffStatuses->empty()) {
        inputs.diffStatusColor = [&](const QString& id) -> std::optional<layout::Argb> {
            const auto& record = source.recordOfGraphId(id);
            if (!record) return std::nullopt;
            const auto it = spec.diffStatuses->find(record->id());
            if (it == spec.diffStatuses->end()) return std::nullopt;
            const auto color = paint::nodeDiffStatusColor(it->second);
            return color ? std::optional<layout::Argb>(paint::toArgb(*color)) : std::nullopt;
        };
    }
    if (spec.lineSpecResolver) {
        inputs.lineSpec = [&](const QString& parentId, const QString& childId) {
            return spec.lineSpecResolver(spec.context, source.recordOfGraphId(parentId), source.recordOfGraphId(childId));
        };
    }
    // Every place of a node under one parent shows one card. Most nodes have
    // one parent, so a node's first place answers; only a node drawn under
    // several parents looks its other parents up.
    std::vector<int> firstPlaceOfNode;
    if (const auto graph = source.graph()) firstPlaceOfNode.assign(std::size_t(graph->size()), -1);
    std::vector<int> parentOfPlace;
    parentOfPlace.reserve(std::size_t(source.nodeCountHint()));
    QHash<quint64, int> placeOfPair;
    inputs.cardSize = [&](const layout::NodePlace& place, int placeIndex) -> QSizeF {
        if (std::size_t(placeIndex) >= parentOfPlace.size()) parentOfPlace.resize(std::size_t(placeIndex) + 1, -1);
        parentOfPlace[std::size_t(placeIndex)] = place.parentNode;
        int& first = firstPlaceOfNode[std::size_t(place.node)];
        int shownAt = -1;
        if (first < 0) {
            first = placeIndex;
        } else if (parentOfPlace[std::size_t(first)] == place.parentNode) {
            shownAt = first;
        } else {
            const quint64 pair = (quint64(quint32(place.node)) << 32) | quint32(place.parentNode);
            const auto it = placeOfPair.constFind(pair);
            if (it == placeOfPair.cend()) {
                placeOfPair.insert(pair, placeIndex);
            } else {
                shownAt = *it;
            }
        }
        if (shownAt >= 0) {
            drawn.share(placeIndex, shownAt);
            return drawn.forPlace(placeIndex)->prepared->geometry.size;
        }
        const auto& node = source.recordAt(place.node);
        auto card = spec.nodeBuilder(spec.context, node, source.recordAt(place.parentNode));
        if (!card.node) card.node = node;
        auto prepared = cache.prepared(card, theme);
        const QSizeF size = prepared->geometry.size;
        drawn.add(placeIndex, std::move(card), std::move(prepared));
        return size;
    };

    cache.beginBuild(theme);
    BuiltMap built{layout::MindmapLayout::build(inputs, std::move(spare)), {}};
    cache.endBuild();
    built.cards = std::move(drawn);
    return built;
}

}  // namespace mindmap::canvas
