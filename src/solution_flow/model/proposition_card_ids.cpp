/*
 * Turns the id text of an embed into a clue id, catching the parser's failure so that malformed
 * text gives none.
 */
#include "solution_flow/model/proposition_card_ids.h"

#include "platform/core/failure.h"

namespace solution_flow::model {

std::optional<protocol::Uuid> propositionIdOrNew(const QString& text) {
    if (text.isEmpty()) return protocol::Uuid::v4();
    try {
        return protocol::Uuid::parse(text.toLower());
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

}  // namespace solution_flow::model
