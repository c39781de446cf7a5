#pragma once

#include <QString>

// How a picked cover is named to the object store and what of its upload
// address a spectrum keeps.
namespace library::state {

// The text after the last "." of the file name in its own letter case;
// "jpg" when there is no dot or nothing follows it ("photo.").
[[nodiscard]] QString coverFileExtension(const QString& fileName);

// The address before its first "?": what the spectrum stores of an upload
// address, whose query is its signature.
[[nodiscard]] QString withoutQuery(const QString& address);

}  // namespace library::state
