#pragma once

#include "content/format/stored_json.h"

#include <QString>
#include <QStringList>

#include <optional>

// Clue (proposition) embeds: an insert whose value holds "proposition",
// directly or inside its custom payload (a map or the JSON text of one).
namespace content::format {

// The clue payload of an embed value, or nullopt.
[[nodiscard]] std::optional<Json> propositionPayloadOfEmbed(const Json& embedValue);
// The clue id of a payload (a map, its JSON text, or that text encoded
// once more), lower-cased.
[[nodiscard]] std::optional<QString> propositionIdOfEmbedValue(const Json& payload);
// A value's text form trimmed, when it is a UUID, lower-cased.
[[nodiscard]] std::optional<QString> uuidOrNone(const Json& value);
// Every clue id of a stored field, in order, repeats kept.
[[nodiscard]] QStringList propositionIdsInDeltaJson(const std::optional<QString>& text);

// The place of the clue embed at `offset` among the clue embeds (those whose
// payload has a clue id) of a document's ops, counted from 0 in op order;
// -1 when the offset is negative or holds no clue embed. Text inserts
// advance by their UTF-16 length, every other insert by 1.
[[nodiscard]] int embedIndexInDocument(const Json& ops, qint64 offset);
// An embed whose payload has a clue id: what embedIndexInDocument counts.
[[nodiscard]] bool isClueEmbed(const Json& embedValue);

// The custom payload has "proposition".
[[nodiscard]] bool customPayloadHasProposition(const Json& embedValue);
// The custom payload has "proposition" and at least one other key.
[[nodiscard]] bool customPayloadMixesProposition(const Json& embedValue);
// {"custom": JSON text of the payload without "proposition"}, or a copy of
// the value when it has no custom payload.
[[nodiscard]] Json removePropositionFromCustomEmbed(const Json& embedValue);

}  // namespace content::format
