#include "platform/json/json.h"

#include "platform/json/json_text.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::json {

namespace {

// nlohmann words its errors "[json.exception.parse_error.101] parse error at
// line 1, column 4: syntax error ..." or "[json.exception.out_of_range.406]
// number overflow ..."; keep the reason and the line and column.
QString reasonOf(const nlohmann::detail::exception& error) {
    std::string_view what(error.what());
    if (what.starts_with('[')) {
        const auto close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    constexpr std::string_view kAt = "parse error at ";
    const auto colon = what.find(": ");
    if (!what.starts_with(kAt) || colon == std::string_view::npos) return toQString(what);
    return toQString(what.substr(colon + 2)) + QStringLiteral(" (") +
           toQString(what.substr(kAt.size(), colon - kAt.size())) + QStringLiteral(")");
}

// Builds the value from nlohmann's event stream. Its own DOM builder has no
// depth cap and, on a duplicated key, nlohmann's ordered map would search the
// object linearly for every key (quadratic on hostile input), so this one
// counts nesting and indexes the keys of large objects.
class Builder final : public nlohmann::json_sax<Json> {
public:
    Json takeResult() { return std::move(root_); }
    [[nodiscard]] bool depthExceeded() const { return depthExceeded_; }
    [[nodiscard]] const std::optional<ParseError>& error() const { return error_; }

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool value) override { return put(Json(value)); }
    bool number_integer(number_integer_t value) override { return put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return put(Json(value)); }
    bool string(string_t& value) override { return put(Json(std::move(value))); }
    bool binary(binary_t&) override { return false; }  // never produced by the text reader

    bool start_object(std::size_t) override { return open(Json::value_t::object); }
    bool start_array(std::size_t) override { return open(Json::value_t::array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        auto& frame = frames_.back();
        auto& members = static_cast<Members&>(*frame.container->get_ptr<Json::object_t*>());
        if (frame.index) {
            const auto [it, added] = frame.index->try_emplace(name, members.size());
            if (!added) return slotAt(members, it->second);
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == name) return slotAt(members, i);
            if (members.size() + 1 >= kIndexFrom) {
                frame.index = std::make_unique<KeyIndex>();
                for (std::size_t i = 0; i < members.size(); ++i)
                    frame.index->emplace(members[i].first, i);
                frame.index->emplace(name, members.size());
            }
        }
        members.emplace_back(std::move(name), nullptr);
        return slotAt(members, members.size() - 1);
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        error_.emplace(position > 0 ? position - 1 : 0, reasonOf(error));
        return false;
    }

private:
    using Members = Json::object_t::Container;
    using KeyIndex = std::unordered_map<std::string, std::size_t>;
    static constexpr std::size_t kIndexFrom = 32;

    struct Frame {
        Json* container;
        std::unique_ptr<KeyIndex> index;
    };

    bool slotAt(Members& members, std::size_t i) {
        slot_ = &members[i].second;
        return true;
    }

    // Places a finished value and returns where it now lives. Pointers to open
    // containers stay valid: a container only grows while it is innermost.
    Json* place(Json&& value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *frames_.back().container;
        if (parent.is_array()) {
            parent.get_ptr<Json::array_t*>()->push_back(std::move(value));
            return &parent.get_ptr<Json::array_t*>()->back();
        }
        *slot_ = std::move(value);
        return slot_;
    }

    bool put(Json&& value) {
        place(std::move(value));
        return true;
    }

    bool open(Json::value_t type) {
        if (frames_.size() >= static_cast<std::size_t>(kMaxDepth)) {
            depthExceeded_ = true;
            return false;
        }
        frames_.push_back({place(Json(type)), nullptr});
        return true;
    }

    bool close() {
        frames_.pop_back();
        return true;
    }

    Json root_;
    std::vector<Frame> frames_;
    Json* slot_ = nullptr;
    bool depthExceeded_ = false;
    std::optional<ParseError> error_;
};

}  // namespace

ParseError::ParseError(std::size_t offset, const QString& reason)
    : Failure(QStringLiteral("Invalid JSON at byte %1: %2").arg(offset).arg(reason)),
      offset_(offset) {}

QString ParseError::toString() const { return QStringLiteral("FormatException: ") + message(); }

Json parse(std::string_view text) {
    Builder builder;
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (builder.depthExceeded()) throw DepthLimitError(kMaxDepth);
    if (builder.error()) throw *builder.error();
    if (!ok) throw ParseError(text.size(), QStringLiteral("unreadable input"));
    return builder.takeResult();
}

Json parse(const QByteArray& bytes) {
    return parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void checkDepth(const Json& value) {
    struct Open {
        const Json* container;
        int depth;
    };
    std::vector<Open> pending;
    if (value.is_structured()) pending.push_back({&value, 1});
    while (!pending.empty()) {
        const auto [container, depth] = pending.back();
        pending.pop_back();
        if (depth > kMaxDepth) throw DepthLimitError(kMaxDepth);
        for (const auto& child : *container)
            if (child.is_structured()) pending.push_back({&child, depth + 1});
    }
}

}  // namespace platform::json
