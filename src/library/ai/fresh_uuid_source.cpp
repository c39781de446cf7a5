/*
 * Adapts Qt's random UUIDs to protocol::Uuid through their text form without braces.
 */
#include "library/ai/fresh_uuid_source.h"

#include <QUuid>

namespace library::ai {

FreshUuidSource randomUuidSource() {
    return [] { return protocol::Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces)); };
}

}  // namespace library::ai
