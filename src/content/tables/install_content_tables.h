#pragma once

#include "content/embeds/table_embed_routing.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace platform::richtext {
class RichTextController;
}

namespace content::tables {

// Fills the table embed dialogs the editors' tap routing opens.
void registerTableDialogs();
// The renderer and the dialogs, for the composition root.
void installContentTables();

// "插入表格": a new 2 × 2 table in the edit dialog's insert mode, inserted at
// the selection when saved.
[[nodiscard]] QCoro::Task<content::embeds::TableEditDialogResult> openTableInsertDialog(
    QWidget* context, std::shared_ptr<platform::richtext::RichTextController> controller);

}  // namespace content::tables
