#pragma once

#include "content/format/table_embed_data.h"

#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
}

// Finding, writing back, deleting and inserting a table embed in a
// document. The controller has no node objects, so a table is known by the
// offset it was tapped at and the embed value drawn there.
namespace content::tables {

inline const QString kTableNotLocatedMessage = QStringLiteral("无法定位要操作的表格");

struct TableEmbedLocator {
    std::shared_ptr<platform::richtext::RichTextController> controller;
    qint64 offset = 0;
    // The whole embed value of the op, as stored ({"table": …} or {"custom": …}).
    content::format::Json embed;

    // The locator of the embed at `offset` now; none when no table is there.
    [[nodiscard]] static std::optional<TableEmbedLocator> at(
        std::shared_ptr<platform::richtext::RichTextController> controller, qint64 offset);
    // "custom" or "table": the form an edited table is written back in.
    [[nodiscard]] QString kind() const;
};

// The offset of the locator's table now: the same value at its offset, else
// the one op holding an equal value (directly or through a custom payload),
// else the one table with the same id. None otherwise.
[[nodiscard]] std::optional<qint64> locateTableEmbed(const TableEmbedLocator& locator);

// {"custom": "{\"table\":…}"} for a custom embed, {"table": …} otherwise.
[[nodiscard]] content::format::Json makeTableEmbed(const content::format::TableEmbedData& table, const QString& kind);

// Replaces the located embed by the table in its form, caret after it.
// False (and the document unchanged) when it cannot be located.
[[nodiscard]] bool writeTableBack(const TableEmbedLocator& locator, const content::format::TableEmbedData& table);
// Removes the located embed, caret where it was; false when not located.
[[nodiscard]] bool deleteTableEmbed(const TableEmbedLocator& locator);

// A 2 × 2 table of empty cells with a new id, version 1.
[[nodiscard]] content::format::TableEmbedData newDefaultTableEmbed();
// Puts the table (form 1) in place of the selection, or before the final
// line break without one; the caret after it. The index it went to.
qint64 insertTableAtSelection(platform::richtext::RichTextController& controller,
                              const content::format::TableEmbedData& table);

}  // namespace content::tables
