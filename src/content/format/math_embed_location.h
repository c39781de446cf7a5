#pragma once

#include "platform/richtext/delta.h"

#include <QString>

#include <optional>

namespace content::format {

// The offset of the formula a tap came from, found again in the document:
// a formula matches by its templateId when one is given (the LaTeX is then
// not compared), else by its LaTeX. The embed at `offset` (held within the
// document) when it matches; else the matching formula nearest to `offset`,
// the earlier of two equally near ones; else none. Offsets count UTF-16
// units, one per embed.
[[nodiscard]] std::optional<qint64> locateMathEmbedOffset(const platform::richtext::Delta& document,
                                                          const QString& latex, qint64 offset,
                                                          const std::optional<QString>& templateId);

}  // namespace content::format
