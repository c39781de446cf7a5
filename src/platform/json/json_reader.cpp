/*
 * Turns a whole text into a Json with a JsonScanner, and measures the nesting of a Json that
 * already exists. In parse the order counts: the value, then the check that only blanks follow,
 * then the warning about lost surrogates, which a failed text therefore does not log.
 */
#include "platform/json/json.h"

#include "platform/json/json_scanner.h"

#include <vector>

namespace platform::json {

ParseError::ParseError(std::size_t offset, const QString& reason)
    : Failure(QStringLiteral("Invalid JSON at byte %1: %2").arg(offset).arg(reason)),
      offset_(offset) {}

QString ParseError::toString() const { return QStringLiteral("FormatException: ") + message(); }

Json parse(std::string_view text) {
    JsonScanner in(text);
    Json value = in.value();
    in.finish();
    in.logLostCharacters();
    return value;
}

Json parse(const QByteArray& bytes) {
    return parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void checkDepth(const Json& value) {
    struct Open {
        const Json* container;
        int depth;
    };
    // A stack of its own instead of recursion, so a deep value costs heap rather than call stack.
    // The root container is level 1 and scalars add none: [[1]] reaches 2.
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
