#pragma once

#include "platform/json/json.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace testing_support {

class ObjectStoreModel;

// What an errata of a published product may do with its cover, and how its
// title, description and cover reach the product's mother draft.

// Why the errata's cover cannot be kept, or none: it must be the published
// cover, empty (removed), or an upload address of this spectrum whose
// picture the store holds.
[[nodiscard]] std::optional<QString> errataCoverRefusal(const platform::json::Json& published,
                                                        const platform::json::Json& edited, std::int64_t spectrumId,
                                                        const QString& owner, const ObjectStoreModel* store);

// The mother draft takes the errata's title, description and cover, so the
// library's card (drawn from the draft's cover) shows the corrected one.
void applyErrataMetadataToMother(platform::json::Json& motherDoc, const platform::json::Json& edited);

}  // namespace testing_support
