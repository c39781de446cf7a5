#pragma once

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

// The text after the last "." of the file name in its own letter case;
// "jpg" when there is no dot or nothing follows it ("photo.").
[[nodiscard]] QString coverFileExtension(const QString& fileName);

// The address before its first "?": what the spectrum stores of an upload
// address, whose query is its signature.
[[nodiscard]] QString withoutQuery(const QString& address);

}  // namespace library::pages
