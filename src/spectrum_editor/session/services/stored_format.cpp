/*
 * Holds the single installed StoredFormat in a function-local static, created on first use.
 * Registration exchanges the owner, so discarding the returned pointer may destroy the previous
 * format and leave references to it dangling.
 */
#include "spectrum_editor/session/services/stored_format.h"

#include "platform/core/failure.h"

namespace editor {

namespace {

std::shared_ptr<const StoredFormat>& installed() {
    static std::shared_ptr<const StoredFormat> format;
    return format;
}

}  // namespace

StoredFormat::~StoredFormat() = default;

std::shared_ptr<const StoredFormat> registerStoredFormat(std::shared_ptr<const StoredFormat> format) {
    return std::exchange(installed(), std::move(format));
}

const StoredFormat& storedFormat() {
    if (!installed())
        throw platform::StateError(
            QStringLiteral("StoredFormat is not registered: the rich-content format registers it at start-up."));
    return *installed();
}

}  // namespace editor
