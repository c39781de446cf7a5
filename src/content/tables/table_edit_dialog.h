#pragma once

#include "content/embeds/table_embed_routing.h"
#include "content/tables/table_document.h"
#include "content/tables/table_edit_state.h"
#include "content/tables/table_structure_actions.h"
#include "platform/ui/dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;

namespace platform::ui {
class Button;
class TextField;
}

namespace content::tables {

class TableEditGrid;
class TableEditScrollCanvas;
class TableCellContentCache;
using content::embeds::TableEditDialogResult;

// The dialog's size on the screen of `context`: min(0.92 × width, 900) by
// 0.82 × height.
[[nodiscard]] QSizeF tableEditDialogSize(const QWidget* context);
// The surface inside a dialog of that size.
[[nodiscard]] QSize tableSurfaceSize(QSizeF dialogSize);

// The whole-table editor: insert mode (a new table, saved through onInsert)
// or edit mode (the table of `locator`, written back in its form). It works
// on the working state and touches the document only on "保存" or a
// confirmed delete; it closes with a TableEditDialogResult as an int.
class TableEditDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    using OnInsert = std::function<void(const content::format::TableEmbedData&)>;
    TableEditDialog(std::optional<TableEmbedLocator> locator, content::format::TableEmbedData table,
                    QMap<QString, QString> previewUrls, OnInsert onInsert, QSizeF size);

    [[nodiscard]] const TableEditState& state() const { return state_; }
    [[nodiscard]] TableEditGrid* grid() const { return grid_; }
    [[nodiscard]] content::format::TableEmbedData workingTable() const;

    // What the grid's callbacks do; tests drive them too.
    void selectCell(int row, int column);
    void changeCell(int row, int column, EditableTableCell cell);
    QCoro::Task<> runStructureAction(TableStructureAction action);
    void setColumnWidths(std::vector<double> widths);
    QCoro::Task<> editFormula(bool display, int index, QString latex);
    void save();
    QCoro::Task<> deleteOrDiscard();

private:
    void rebuild();
    void setState(TableEditState state);

    std::optional<TableEmbedLocator> locator_;
    content::format::TableEmbedData stored_;
    QMap<QString, QString> previewUrls_;
    OnInsert onInsert_;
    TableEditState state_;
    std::shared_ptr<TableCellContentCache> cache_;
    platform::ui::TextField* caption_;
    QLabel* structureError_;
    QLabel* hint_;
    QLabel* styleNotice_;
    TableEditScrollCanvas* canvas_;
    TableEditGrid* grid_;
    QWidget* save_;
    double canvasWidth_;
};

// The caption-only dialog of a table with merged cells: the caption and a
// read-only preview rebuilt on every keystroke.
class TableCaptionOnlyDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    TableCaptionOnlyDialog(TableEmbedLocator locator, content::format::TableEmbedData table,
                           QMap<QString, QString> previewUrls, QSizeF size);
    [[nodiscard]] content::format::TableEmbedData workingTable() const;
    void setCaption(const QString& caption);
    void save();

private:
    TableEmbedLocator locator_;
    content::format::TableEmbedData stored_;
    QString caption_;
    platform::ui::TextField* field_;
    QLabel* structureError_;
    QWidget* save_;
    bool savable_ = false;
    class TableEmbedRenderer* preview_;
};

// "确认删除" with the message; true only for "删除".
[[nodiscard]] QCoro::Task<bool> confirmDeleteWithContent(QWidget* context, QString message);
// The LaTeX prompt: the text of "确定" (untrimmed), none for "取消" or a close.
[[nodiscard]] QCoro::Task<std::optional<QString>> promptTableLatex(QWidget* context, QString title, QString latex);
// A message about an embed action, as a toast over `context`.
void showEmbedSnackBar(QWidget* context, const QString& message);

}  // namespace content::tables
