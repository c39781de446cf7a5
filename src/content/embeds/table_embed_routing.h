#pragma once

#include "content/format/table_embed_data.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform::richtext {
class RichTextController;
}
namespace platform::ui {
class Dialog;
}

namespace content::embeds {

enum class TableEditDialogResult { cancelled, deleted, dismissed, saved };

// Where a table embed sits: its controller and its offset, read again
// before each dialog so that a table changed meanwhile opens the dialog of
// its current shape.
struct TableEmbedPlace {
    std::shared_ptr<platform::richtext::RichTextController> controller;
    qint64 offset = 0;
};

using TableImageResolver = std::function<std::optional<QString>(const QString& objectKey)>;

// A cell picture's upload still waiting in this run: its bytes (empty for a
// video, or an upload restored without them) and its file name.
struct PendingTableImage {
    bool isImage = false;
    QByteArray bytes;
    std::optional<QString> fileName;
};
// The waiting upload of an embed id, asked each time a picture is laid out.
using PendingTableImageLookup = std::function<std::optional<PendingTableImage>(const QString& embedUuid)>;

// The two table dialogs, filled by the table editor at start-up: the
// caption-only dialog of a table with merged cells and the whole-table
// dialog. Each answers when it closes (none: closed without an answer).
struct TableEditDialogs {
    using Open = std::function<QCoro::Task<std::optional<TableEditDialogResult>>(
        QWidget* context, const TableEmbedPlace& place, const content::format::TableEmbedData& table,
        const QMap<QString, QString>& previewUrls, const TableImageResolver& resolveImage)>;
    Open caption;
    Open full;
};
void registerTableEditDialogs(TableEditDialogs dialogs);

// The table of the embed at the place now; none when there is none.
[[nodiscard]] std::optional<content::format::TableEmbedData> tableAt(const TableEmbedPlace& place);

// A tap on a table: the irregular-table notice, the caption dialog or the
// whole-table dialog by the table's edit access; dismissed without a table
// or while the dialogs are not registered (one log line says so).
[[nodiscard]] QCoro::Task<TableEditDialogResult> openTableEmbedEditor(QWidget* context, TableEmbedPlace place,
                                                                      QMap<QString, QString> previewUrls = {},
                                                                      TableImageResolver resolveImage = {});
[[nodiscard]] QCoro::Task<TableEditDialogResult> openTableCaptionEditor(QWidget* context, TableEmbedPlace place,
                                                                        QMap<QString, QString> previewUrls,
                                                                        TableImageResolver resolveImage);
[[nodiscard]] QCoro::Task<TableEditDialogResult> openTableFullEditor(QWidget* context, TableEmbedPlace place,
                                                                     QMap<QString, QString> previewUrls,
                                                                     TableImageResolver resolveImage);

// "无法编辑表格" / "该表格行列结构不规则，暂不支持整表编辑。" / "知道了".
[[nodiscard]] platform::ui::Dialog* irregularTableNoticeDialog();
[[nodiscard]] QCoro::Task<TableEditDialogResult> showIrregularTableNotice(QWidget* context);

}  // namespace content::embeds
