#include "spectrum_editor/session/children/child_body_references.h"

#include "platform/json/json_scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace editor {

namespace {

using platform::json::Json;
using protocol::Uuid;

// A map, or the map a non-empty JSON text holds; none for anything else.
std::optional<Json> mapOf(const Json& value) {
    if (value.is_object()) return value;
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    try {
        auto parsed = platform::json::parse(std::string_view(text));
        if (parsed.is_object()) return parsed;
    } catch (...) {
        // Broken JSON is no reference.
    }
    return std::nullopt;
}

std::optional<QString> nonEmpty(QString text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// The "id" of the map a JSON text holds, read where it stands into `id`
// (UTF-8; its buffer is reused from one reference to the next): a section's
// body holds hundreds of references, and building each map to read one
// member would cost more than the walk of the body itself. The text is
// checked whole, as a parse checks it, and a key given twice counts by its
// last value, as in a parsed map. False for no id, an empty one or broken
// JSON.
bool readIdOfMapText(std::string_view text, std::string& id) {
    using Kind = platform::json::JsonScanner::Kind;
    if (text.empty()) return false;
    try {
        platform::json::JsonScanner in(text);
        if (in.peek() != Kind::Object) return false;
        bool found = false;
        if (in.beginObject()) do {
                if (in.key() != "id") {
                    in.skipValue();
                } else if (in.peek() == Kind::String) {
                    id.assign(in.stringView());
                    found = true;
                } else {
                    found = false;
                    in.skipValue();
                }
            } while (in.nextMember());
        in.finish();
        return found && !id.empty();
    } catch (...) {
        // Broken JSON is no reference.
    }
    return false;
}

std::optional<QString> idOfMapText(std::string_view text) {
    std::string id;
    if (!readIdOfMapText(text, id)) return std::nullopt;
    return QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
}

std::optional<QString> idOfNodes(const Json& holder) {
    const auto at = holder.find("nodes");
    if (at == holder.end()) return std::nullopt;
    if (at->is_string()) return idOfMapText(at->get_ref<const std::string&>());
    if (!at->is_object()) return std::nullopt;
    const auto id = at->find("id");
    if (id == at->end() || !id->is_string()) return std::nullopt;
    return nonEmpty(QString::fromStdString(id->get_ref<const std::string&>()));
}

}  // namespace

std::optional<QString> parseNodePastePayload(const Json& insertValue) {
    if (!insertValue.is_object()) return std::nullopt;
    if (auto id = idOfNodes(insertValue)) return id;
    const auto custom = insertValue.find("custom");
    if (custom == insertValue.end()) return std::nullopt;
    const auto inner = mapOf(*custom);
    return inner ? idOfNodes(*inner) : std::nullopt;
}

namespace {

// The value of each hexadecimal digit of either case, 16 for any other
// byte: a table, since the digits of random ids defeat branch prediction.
constexpr std::array<std::uint8_t, 256> kHexDigits = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(16);
    for (int c = '0'; c <= '9'; ++c) table[std::size_t(c)] = std::uint8_t(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) table[std::size_t(c)] = std::uint8_t(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) table[std::size_t(c)] = std::uint8_t(c - 'A' + 10);
    return table;
}();

// The bytes of an id written as a UUID: 36 characters, hexadecimal digits of
// either case in groups 8-4-4-4-12. Two such ids name the same node exactly
// when their lower-cased texts are equal, whatever their version digits.
template <typename UnitAt>
std::optional<Uuid> uuidWrittenAs(std::size_t size, const UnitAt& unitAt) {
    if (size != 36 || unitAt(8) != u'-' || unitAt(13) != u'-' || unitAt(18) != u'-' || unitAt(23) != u'-')
        return std::nullopt;
    static constexpr std::array<std::uint8_t, 16> kDigitAt = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    const auto digit = [&](std::size_t i) {
        const char16_t unit = unitAt(i);
        return unit < 256 ? kHexDigits[unit] : std::uint8_t(16);
    };
    Uuid::Bytes bytes{};
    unsigned bad = 0;
    for (std::size_t byte = 0; byte < 16; ++byte) {
        const unsigned high = digit(kDigitAt[byte]);
        const unsigned low = digit(kDigitAt[byte] + 1);
        bad |= high | low;
        bytes[byte] = static_cast<std::uint8_t>(high << 4 | low);
    }
    if (bad & 16) return std::nullopt;
    return Uuid(bytes);
}

std::optional<Uuid> uuidWrittenAs(std::string_view utf8) {
    return uuidWrittenAs(utf8.size(), [&](std::size_t i) { return char16_t(static_cast<unsigned char>(utf8[i])); });
}

std::optional<Uuid> uuidWrittenAs(QStringView text) {
    return uuidWrittenAs(std::size_t(text.size()), [&](std::size_t i) { return text[qsizetype(i)].unicode(); });
}

// The reference texts already read, by their bytes: open addressing over
// views into the body, so a repeat costs one hash and no allocation.
class SeenTexts {
public:
    // The length and three words (bytes 8 to 23, where a reference's id
    // stands, and the last 8): reference texts differ there, and a collision
    // costs only a comparison.
    static std::size_t hashOf(std::string_view text) {
        std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15ULL;
        const auto mix = [&](std::uint64_t word) {
            hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
            hash ^= hash >> 32;
        };
        if (text.size() < 24) {
            for (const char c : text) mix(static_cast<unsigned char>(c));
            return static_cast<std::size_t>(hash);
        }
        for (const std::size_t at : {std::size_t(8), std::size_t(16), text.size() - 8}) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            mix(word);
        }
        return static_cast<std::size_t>(hash);
    }
    [[nodiscard]] bool contains(std::size_t hash, std::string_view text) const {
        if (slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask; slots_[at].used; at = (at + 1) & mask)
            if (slots_[at].hash == hash && slots_[at].text == text) return true;
        return false;
    }
    // A text not yet contained.
    void add(std::size_t hash, std::string_view text) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        place({hash, text, true});
        ++count_;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        std::string_view text;
        bool used = false;
    };
    void place(const Slot& slot) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = slot.hash & mask;
        while (slots_[at].used) at = (at + 1) & mask;
        slots_[at] = slot;
    }
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        for (const auto& slot : old)
            if (slot.used) place(slot);
    }
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

template <typename Key>
std::optional<qint64> lookUp(const std::vector<std::pair<Key, qint64>>& entries, const Key& key) {
    const auto at = std::lower_bound(entries.begin(), entries.end(), key,
                                     [](const auto& entry, const Key& k) { return entry.first < k; });
    if (at == entries.end() || !(at->first == key)) return std::nullopt;
    return at->second;
}

// Sorted by key; of each key only its first (smallest) offset stays.
template <typename Key>
void keepFirstOfEachKey(std::vector<std::pair<Key, qint64>>& entries) {
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  entries.end());
}

}  // namespace

std::optional<qint64> NodeReferenceOffsets::offsetOf(const Uuid& id) const { return lookUp(uuids_, id); }

std::optional<qint64> NodeReferenceOffsets::offsetOf(QStringView id) const {
    if (const auto uuid = uuidWrittenAs(id)) return offsetOf(*uuid);
    return lookUp(others_, id.toString().toLower());
}

std::map<QString, qint64> NodeReferenceOffsets::byLowerCasedId() const {
    std::map<QString, qint64> all;
    for (const auto& [id, at] : uuids_) all.emplace(id.toString(), at);
    for (const auto& [id, at] : others_) all.emplace(id, at);
    return all;
}

NodeReferenceOffsets firstNodeReferenceOffsets(const platform::richtext::Delta& body) {
    NodeReferenceOffsets offsets;
    const auto addText = [&](const QString& id, qint64 at) {
        if (const auto uuid = uuidWrittenAs(id))
            offsets.uuids_.emplace_back(*uuid, at);
        else
            offsets.others_.emplace_back(id.toLower(), at);
    };
    // A node referenced again repeats the text of a reference already read,
    // whose first offset is taken: that text is not read twice.
    SeenTexts referenceTexts;
    std::string id;
    qint64 offset = 0;
    for (const auto& op : body.ops()) {
        const qint64 at = offset;
        offset += op.length();
        if (!op.isEmbed()) continue;
        const Json& embed = op.embed();
        const auto nodes = embed.is_object() ? embed.find("nodes") : embed.end();
        if (nodes != embed.end() && nodes->is_string()) {
            const std::string_view text = nodes->get_ref<const std::string&>();
            const std::size_t hash = SeenTexts::hashOf(text);
            if (referenceTexts.contains(hash, text)) continue;
            if (readIdOfMapText(text, id)) {
                referenceTexts.add(hash, text);
                if (const auto uuid = uuidWrittenAs(std::string_view(id)))
                    offsets.uuids_.emplace_back(*uuid, at);
                else
                    offsets.others_.emplace_back(
                        QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())).toLower(), at);
                continue;
            }
            // No reference by its text: what else the embed holds decides,
            // each time.
        }
        if (const auto named = parseNodePastePayload(embed)) addText(*named, at);
    }
    keepFirstOfEachKey(offsets.uuids_);
    keepFirstOfEachKey(offsets.others_);
    return offsets;
}

Json nodeReferenceEmbed(const QString& nodeId, const QString& title) {
    const Json payload = {{"id", nodeId.toStdString()}, {"title", title.toStdString()}};
    return Json{{"nodes", platform::json::encode(payload)}};
}

}  // namespace editor
