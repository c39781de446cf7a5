#include "spectrum_editor/views/mindmap/canvas/map_builder.h"

#include "spectrum_editor/views/mindmap/canvas/mind_map_index_source.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"

#include <QFontMetricsF>

namespace mindmap::canvas {

BuiltMap buildMap(const MapSpec& spec, cards::NodeCardCache& cache, const platform::ui::Theme& theme,
                  layout::MindmapLayout&& spare) {
    const auto& source = *spec.source;
    const QFont numberFont = orderNumberFont(theme);
    MapCards drawn(spec.source);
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
            const auto record = source.record(id);
            if (!record) return std::nullopt;
            const auto it = spec.diffStatuses->find(record->id());
            if (it == spec.diffStatuses->end()) return std::nullopt;
            const auto color = paint::nodeDiffStatusColor(it->second);
            return color ? std::optional<layout::Argb>(paint::toArgb(*color)) : std::nullopt;
        };
    }
    if (spec.lineSpecResolver) {
        inputs.lineSpec = [&](const QString& parentId, const QString& childId) {
            return spec.lineSpecResolver(spec.context, source.record(parentId), source.record(childId));
        };
    }
    // Leaves under one parent are measured one after the other: their
    // parent is looked up once.
    QString lastParentId;
    editor::NodePtr lastParent;
    inputs.cardSize = [&](const QString& nodeId, const QString& parentId) {
        const auto node = source.record(nodeId);
        if (parentId != lastParentId) {
            lastParentId = parentId;
            lastParent = source.record(parentId);
        }
        const auto& parent = lastParent;
        if (const auto* known = drawn.find(node.get(), parent.get())) return known->prepared->geometry.size;
        auto card = spec.nodeBuilder(spec.context, node, parent);
        if (!card.node) card.node = node;
        auto prepared = cache.prepared(card, theme);
        const QSizeF size = prepared->geometry.size;
        drawn.insert(node.get(), parent.get(), CanvasCard{std::move(card), std::move(prepared)});
        return size;
    };

    cache.beginBuild(theme);
    BuiltMap built{layout::MindmapLayout::build(inputs, std::move(spare)), {}};
    cache.endBuild();
    built.cards = std::move(drawn);
    return built;
}

}  // namespace mindmap::canvas
