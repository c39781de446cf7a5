#pragma once

#include "platform/richtext/embed_view.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>

// The read-only embed builders of the flow views, given the drill action of
// their chips. The reader screens register the full set; until they do the
// views draw formulas and the retired-reference notice, without drill chips.
namespace solution_flow::clues {

using DrillAction = std::function<QCoro::Task<>(const QString& text)>;
using ReadonlyFlowEmbedBuildersFactory = std::function<platform::richtext::EmbedBuilderList(DrillAction onDrill)>;

void registerReadonlyFlowEmbedBuilders(ReadonlyFlowEmbedBuildersFactory factory);
[[nodiscard]] platform::richtext::EmbedBuilderList readonlyFlowEmbedBuilders(DrillAction onDrill);

}  // namespace solution_flow::clues
