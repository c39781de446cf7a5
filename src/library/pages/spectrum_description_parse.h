#pragma once

#include "library/state/cover_upload_address.h"
#include "platform/richtext/delta.h"

#include <QString>

// How the metadata errata reads a stored description and names a cover file.
namespace library::pages {

struct ParsedSpectrumDescription {
    platform::richtext::Delta document;
    // The stored text was plain text, not Delta JSON.
    bool wasPlainText = false;
};

// The stored description, trimmed: empty gives an empty document; a JSON list
// of insert ops, or an object whose "ops" is one, gives that document;
// anything else (not JSON, another shape, ops the document refuses) is plain
// text, kept whole with a final line break.
[[nodiscard]] ParsedSpectrumDescription parseSpectrumDescription(const QString& stored);

// The cover names of the upload, shared with the header image notifier.
using state::coverFileExtension;
using state::withoutQuery;

}  // namespace library::pages
