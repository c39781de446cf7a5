#pragma once

#include "protocol/models/solution_flow.h"

#include <QSet>
#include <QString>

// The media keys that stored content refers to: what a pending upload's
// placeholder is found by.
namespace content::records {

// The media keys of one stored delta text (a JSON op list, bare or wrapped):
// its custom embeds' keys and its tables' picture runs' ids.
[[nodiscard]] QSet<QString> customEmbedKeysOf(const QString& deltaText);
// Those and the keys of its "cos://" image and video references: every
// media key the text keeps, placeholder or stored.
[[nodiscard]] QSet<QString> mediaKeysOf(const QString& deltaText);
// One of the two over every rich field of a solution flow.
[[nodiscard]] QSet<QString> customEmbedKeysOfFlow(const protocol::models::SolutionFlow& flow);
[[nodiscard]] QSet<QString> mediaKeysOfFlow(const protocol::models::SolutionFlow& flow);

}  // namespace content::records
