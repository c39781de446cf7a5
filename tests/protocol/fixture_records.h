#pragma once

#include "protocol/class_registry.h"
#include "protocol/protocol_model.h"
#include "protocol/text_map.h"
#include "protocol/timestamp.h"
#include "protocol/uuid.h"
#include "protocol/wire_enum.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Small records and enums registered exactly as generated code registers
// the app's, for the tests of typed decoding.
namespace protocol_fixtures {

using protocol::Json;

LORVAN_ENUM(FixtureColor, red, green, blue)
LORVAN_ENUM_WITH_DEFAULT(FixtureKind, problem, problem, section, directory)

// An enum whose wire names are no C++ identifiers' spelling.
enum class FixtureMethod : int { put, get };
constexpr protocol::EnumSpec enumSpec(FixtureMethod) { return {"FixtureMethod", "PUT, GET"}; }
inline QString toString(FixtureMethod value) { return protocol::enumText(value); }

// A node that may hold a child of its own kind: nests as deep as a test
// wants.
class FixtureNode final : public protocol::ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "FixtureNode";
    static constexpr std::string_view kClassName = "FixtureNode";

    FixtureNode(QString title, std::optional<protocol::Timestamp> at, std::optional<FixtureKind> kind,
                std::shared_ptr<const FixtureNode> child);

    [[nodiscard]] static std::shared_ptr<const FixtureNode> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    QString title;
    std::optional<protocol::Timestamp> at;
    std::optional<FixtureKind> kind;
    std::shared_ptr<const FixtureNode> child;
};

// Another known class with a child under the same key.
class FixtureOther final : public protocol::ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "FixtureOther";
    static constexpr std::string_view kClassName = "FixtureOther";

    FixtureOther(QString title, std::shared_ptr<const FixtureNode> child);

    [[nodiscard]] static std::shared_ptr<const FixtureOther> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    QString title;
    std::shared_ptr<const FixtureNode> child;
};

// An error record with a secret.
class FixtureError final : public protocol::ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "FixtureError";
    static constexpr std::string_view kClassName = "FixtureError";

    FixtureError(QString message, std::optional<QString> token);

    [[nodiscard]] static std::shared_ptr<const FixtureError> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    QString message;
    std::optional<QString> token;
};

// Collections: maps from text, optional lists.
class FixtureBag final : public protocol::ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "FixtureBag";
    static constexpr std::string_view kClassName = "FixtureBag";

    FixtureBag(protocol::TextMap<bool> flags, protocol::TextMap<protocol::AnyValue> extras,
               std::optional<std::vector<protocol::Uuid>> ids, std::vector<std::shared_ptr<const FixtureNode>> nodes);

    [[nodiscard]] static std::shared_ptr<const FixtureBag> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    protocol::TextMap<bool> flags;
    protocol::TextMap<protocol::AnyValue> extras;
    std::optional<std::vector<protocol::Uuid>> ids;
    std::vector<std::shared_ptr<const FixtureNode>> nodes;
};

// The group function, as generated code writes one per schema group.
void registerFixtureGroup(protocol::ClassRegistry& registry);

// Installs the group into Protocol (once, however often it is called).
void installFixtures();

}  // namespace protocol_fixtures
