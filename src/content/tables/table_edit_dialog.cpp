/*
 * Builds the modal dialogs for a table: one edits or inserts a whole table, the other changes only
 * the caption above a read-only preview. In the full editor, toolbar, caption and grid events
 * produce a new state, and rebuild derives the working table, the error, the hint and the save
 * button from it; a cell edit that keeps its segments' shape skips that and updates one grid cell.
 * Saving writes through the locator, or hands a new table to the insert callback. Questions to the
 * user run as detached coroutines, which check that the dialog still exists before they touch it
 * again.
 */
#include "content/tables/table_edit_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "content/format/table_grid.h"
#include "content/tables/table_cell_content.h"
#include "content/tables/table_cell_runs_editor.h"
#include "content/tables/table_edit_grid.h"
#include "content/tables/table_edit_views.h"
#include "content/tables/table_embed_renderer.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_lookup.h"
#include "platform/ui/toaster.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace content::tables {

namespace format = content::format;

namespace {

platform::ui::TextField* captionField(const QString& key, const QString& text) {
    auto* field = new platform::ui::TextField;
    field->setObjectName(key);
    field->setPlaceholderText(QStringLiteral("可选表题"));
    field->setText(text);
    return field;
}

const QString kReadonlyStyleNotice = QStringLiteral("格底色/边框/对齐只读，保存原样保留");

}  // namespace

// A dialog of 900 × 885.6 gives a surface of 852 × 726, the fractions cut off.
QSize tableSurfaceSize(QSizeF dialogSize) {
    // The dialog card's padding (24 each side) is outside the body.
    return {int(dialogSize.width() - 48), int(dialogSize.height() * 0.82)};
}

// Falls back from the context's screen to the primary one, then to a fixed 1280 × 800. The width
// stops growing at 900, reached on screens about 979 wide: 1920 × 1080 available gives 900 ×
// 885.6, while 800 wide gives 736.
QSizeF tableEditDialogSize(const QWidget* context) {
    const QScreen* screen = context && context->screen() ? context->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    return {std::min(0.92 * available.width(), 900.0), 0.82 * available.height()};
}

// Without a context or a toaster the message is dropped silently, so callers can't rely on the
// user having seen it.
void showEmbedSnackBar(QWidget* context, const QString& message) {
    if (!context) return;
    auto* toaster = platform::ui::Toaster::of(context);
    if (!toaster) return;
    platform::ui::Toast toast;
    toast.title = message;
    toast.duration = platform::async::milliseconds(4000);
    toast.anchor = context;
    toaster->show(std::move(toast));
}

// The message is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle while the dialog is open. True needs an explicit yes.
QCoro::Task<bool> confirmDeleteWithContent(QWidget* context, QString message) {
    const auto answer = co_await app::dialogs::showAppDialog(
        [message] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("确认删除"), message);
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline, false);
            dialog->addCloseAction(QStringLiteral("删除"), platform::ui::ButtonVariant::destructive, true);
            return dialog;
        },
        context);
    // A dialog closed without an answer gives an invalid value, which counts as no.
    co_return answer.isValid() && answer.toBool();
}

namespace {

// The same question with the caller's title and verb; the cancel button answers false and the
// verb's button true.
QCoro::Task<bool> confirm(QWidget* context, QString title, QString body, QString verb) {
    const auto answer = co_await app::dialogs::showAppDialog(
        [title, body, verb] {
            auto* dialog = new platform::ui::Dialog(title, body);
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline, false);
            dialog->addCloseAction(verb, platform::ui::ButtonVariant::destructive, true);
            return dialog;
        },
        context);
    co_return answer.isValid() && answer.toBool();
}

}  // namespace

// None means cancelled, which differs from an empty string: confirming an emptied field returns a
// value, and the caller then applies it as the new formula.
QCoro::Task<std::optional<QString>> promptTableLatex(QWidget* context, QString title, QString latex) {
    const auto answer = co_await app::dialogs::showAppDialog(
        [title, latex] {
            auto* dialog = new platform::ui::Dialog(title);
            auto* field = new QPlainTextEdit(latex);
            field->setObjectName(QStringLiteral("table-edit-latex-field"));
            field->setPlaceholderText(QStringLiteral("LaTeX"));
            field->setFixedWidth(360);
            // Tall enough for four lines of the field's own font, with 14 pixels on top of that.
            field->setFixedHeight(int(QFontMetricsF(field->font()).lineSpacing() * 4) + 14);
            dialog->setBody(field);
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
            auto* ok = new platform::ui::Button(QStringLiteral("确定"), platform::ui::ButtonVariant::primary);
            // The text is read at the click, so the answer is what the field holds then and not
            // the LaTeX it opened with.
            QObject::connect(ok, &QAbstractButton::clicked, dialog,
                             [dialog, field] { platform::ui::closeModalOf(dialog, field->toPlainText()); });
            dialog->addAction(ok);
            return dialog;
        },
        context);
    if (!answer.isValid()) co_return std::nullopt;
    co_return answer.toString();
}

// A locator means editing a table already in the document; none means inserting a new one. The
// title tests the parameter before it is moved into the member, as the base class is initialised
// first. `state_` is read from `stored_`, so `stored_` has to be declared before it in the class.
TableEditDialog::TableEditDialog(std::optional<TableEmbedLocator> locator, format::TableEmbedData table,
                                 QMap<QString, QString> previewUrls, OnInsert onInsert, QSizeF size)
    : Dialog(locator ? QStringLiteral("编辑表格") : QStringLiteral("插入表格")), locator_(std::move(locator)),
      stored_(std::move(table)), previewUrls_(std::move(previewUrls)), onInsert_(std::move(onInsert)),
      state_(TableEditState::fromTable(stored_)), cache_(std::make_shared<TableCellContentCache>()),
      canvasWidth_(size.width() - 48 - 24) {
    setObjectName(QStringLiteral("table-edit-dialog"));
    auto* remove = new platform::ui::Button(locator_ ? QStringLiteral("删除表格") : QStringLiteral("放弃插入"),
                                            platform::ui::ButtonVariant::destructive);
    remove->setObjectName(QStringLiteral("table-edit-delete-table"));
    connect(remove, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(deleteOrDiscard(), QStringLiteral("the table dialog's delete"));
    });

    caption_ = captionField(QStringLiteral("table-edit-caption"), state_.caption);
    // Connected after captionField has set the text. An earlier connection would call setState,
    // and so rebuild, while the grid, the hint and the save button do not exist yet.
    connect(caption_, &platform::ui::TextField::textChanged, this, [this](const QString& text) {
        auto next = state_;
        next.caption = text;
        setState(std::move(next));
    });
    structureError_ = tableMutedNote({}, QStringLiteral("table-edit-structure-error"));
    hint_ = new platform::ui::Label({}, platform::ui::TextRole::bodySmall);
    hint_->setObjectName(QStringLiteral("table-edit-cell-hint"));
    hint_->setFixedWidth(260);
    hint_->setWordWrap(true);
    auto* toolbar = new TableEditToolbarStrip(
        {tableEditToolbarGroup(QStringLiteral("单元格"), QStringLiteral("table-edit-toolbar-group-cell"), {hint_})});
    styleNotice_ = tableMutedNote(kReadonlyStyleNotice, QStringLiteral("table-edit-readonly-style-notice"));

    TableEditGridCallbacks callbacks;
    callbacks.selectCell = [this](int row, int column) { selectCell(row, column); };
    callbacks.cellChanged = [this](int row, int column, EditableTableCell cell) { changeCell(row, column, std::move(cell)); };
    callbacks.structureAction = [this](const TableStructureAction& action) {
        // The coroutine takes its own copy of the action, since the grid's reference need not last
        // until a question is answered.
        platform::async::startDetached(runStructureAction(action), QStringLiteral("a table structure action"));
    };
    callbacks.columnWidthsChanged = [this](std::vector<double> widths) { setColumnWidths(std::move(widths)); };
    callbacks.editFormula = [this](bool display, int index, QString latex) {
        platform::async::startDetached(editFormula(display, index, std::move(latex)), QStringLiteral("a table formula edit"));
    };
    // The grid shares the dialog's cache of measured cells, so cells that an edit leaves alone
    // need not be measured again.
    grid_ = new TableEditGrid(std::move(callbacks), cache_);
    canvas_ = new TableEditScrollCanvas(grid_);
    const QSize surfaceSize = tableSurfaceSize(size);
    // 12 is taken off on each side: a surface 852 wide leaves 828 for the canvas.
    canvasWidth_ = surfaceSize.width() - 2 * 12;
    // Until shown, the surface's inner width; then the canvas's own.
    canvas_->setOnWidthChanged([this](double width) {
        // An unchanged width is ignored, which saves a layout and stops a report of the same width
        // from going round again.
        if (width == canvasWidth_) return;
        canvasWidth_ = width;
        grid_->setState(state_, workingTable(), canvasWidth_);
    });
    auto* surface = new TableEditSurface({caption_, structureError_, nullptr, toolbar, styleNotice_, canvas_}, surfaceSize);
    // The returned save button has to be stored before rebuild runs, because rebuild enables or
    // disables it.
    save_ = frameTableDialog(*this, remove, surface, int(size.width()), [this] { save(); });
    rebuild();
}

// Computed anew at each call from the edited state and the table as it was opened. `stored_` is
// not changed by editing, so it stays the reference for what the state does not hold.
format::TableEmbedData TableEditDialog::workingTable() const { return buildWorkingTable(state_, stored_); }

// Replaces the state before anything is derived from it, so that the grid, the hint and the error
// all show the same edit.
void TableEditDialog::setState(TableEditState state) {
    state_ = std::move(state);
    rebuild();
}

// Brings every dependent widget in line with `state_`. The caption field is left alone: it is the
// source of the caption, and writing to it here would disturb the caret and could call back into
// setState.
void TableEditDialog::rebuild() {
    const auto working = workingTable();
    const auto error = format::tableStructureError(working);
    structureError_->setText(error ? QStringLiteral("表格结构异常：") + *error : QString());
    structureError_->setVisible(error.has_value());
    // Rows and columns count from 0 in the state and from 1 in the hint: the cell at row 0, column
    // 1 reads (1, 2).
    hint_->setText(state_.selection ? QStringLiteral("格 (%1, %2) · 可直编").arg(state_.selection->row + 1).arg(state_.selection->column + 1)
                                    : QStringLiteral("点击单元格编辑；用表格边缘 +/- 增删行列"));
    styleNotice_->setVisible(hasCellStyling(working));
    canvas_->setColumnCount(state_.columnCount());
    // A broken structure only blocks saving; the grid still gets the working table below.
    save_->setEnabled(!error);
    grid_->setState(state_, working, canvasWidth_);
}

void TableEditDialog::selectCell(int row, int column) { setState(selectTableCell(state_, row, column)); }

void TableEditDialog::changeCell(int row, int column, EditableTableCell cell) {
    // The column is checked against its own row, as nothing here guarantees that rows are equally
    // long. An index out of range is ignored.
    if (row < 0 || row >= state_.rowCount() || column < 0 || column >= int(state_.rows[std::size_t(row)].size())) return;
    // A cell's runs change neither the grid's spans (so neither the structure
    // error) nor any styling, the hint or the weights: the cell is written in
    // place and the grid measures that one cell again. A new formula or a
    // segment more builds the selected cell's editor again.
    auto& target = state_.rows[std::size_t(row)][std::size_t(column)];
    // Compared before the move, which overwrites the old cell.
    const bool reshaped = !TableCellRunsEditor::sameShape(target, cell);
    target = std::move(cell);
    if (reshaped) rebuild();
    else grid_->setCell(row, column, target);
}

void TableEditDialog::setColumnWidths(std::vector<double> widths) { setState(setColumnWeights(state_, widths)); }

// Inserting applies at once. Deleting first checks that the state allows it, then asks only when
// the row or column has content. The dialog may be destroyed during the question, so `self` is
// tested before any member is used again.
QCoro::Task<> TableEditDialog::runStructureAction(TableStructureAction action) {
    QPointer<TableEditDialog> self(this);
    switch (action.kind) {
    case TableStructureTargetKind::insertRow: setState(insertTableRow(state_, action.index)); co_return;
    case TableStructureTargetKind::insertColumn: setState(insertTableColumn(state_, action.index)); co_return;
    case TableStructureTargetKind::deleteRow: {
        // Checked before the question, so the user is not asked about a deletion that can't
        // happen.
        if (!canDeleteRow(state_)) co_return;
        if (rowHasContent(state_, action.index)) {
            const bool yes = co_await confirmDeleteWithContent(this, QStringLiteral("该行含内容，确定删除？"));
            // Answered after the dialog closed: nothing changes.
            if (!yes || !self) co_return;
        }
        setState(deleteTableRow(state_, action.index));
        co_return;
    }
    case TableStructureTargetKind::deleteColumn: {
        if (!canDeleteColumn(state_)) co_return;
        if (columnHasContent(state_, action.index)) {
            const bool yes = co_await confirmDeleteWithContent(this, QStringLiteral("该列含内容，确定删除？"));
            if (!yes || !self) co_return;
        }
        // Reached directly for an empty column, and after a yes for one with content.
        setState(deleteTableColumn(state_, action.index));
        co_return;
    }
    }
}

QCoro::Task<> TableEditDialog::editFormula(bool display, int index, QString latex) {
    QPointer<TableEditDialog> self(this);
    // A copy of the selection, to compare with the one in force when the prompt is answered.
    const auto selection = state_.selection;
    if (!selection) co_return;
    const auto answer = co_await promptTableLatex(this, display ? QStringLiteral("编辑块级公式") : QStringLiteral("编辑行内公式"), latex);
    // An answer is dropped when another cell, or none, is selected by now: `index` counts formulas
    // within the cell the prompt was opened for and would point at a different formula elsewhere.
    if (!answer || !self || state_.selection != selection) co_return;
    // The reference serves only to build the replacement, which is complete before changeCell
    // overwrites that cell. Changed LaTeX counts as a new shape, so the editor's chip is rebuilt;
    // the same LaTeX updates just the cell.
    const auto& cell = state_.rows[std::size_t(selection->row)][std::size_t(selection->column)];
    changeCell(selection->row, selection->column,
               display ? replaceDisplayFormula(cell, index, *answer) : replaceInlineFormula(cell, index, *answer));
}

void TableEditDialog::save() {
    if (format::tableStructureError(workingTable())) return;
    const auto table = tableToSave(state_, stored_);
    // The table to save is derived separately from the working table, so it gets its own check
    // before it can reach the document.
    if (format::tableStructureError(table)) return;
    // A new table has no place in the document yet: the callback receives it, and the dialog
    // closes as saved even when no callback is set.
    if (!locator_) {
        if (onInsert_) onInsert_(table);
        platform::ui::closeModalOf(this, int(TableEditDialogResult::saved));
        return;
    }
    if (!writeTableBack(*locator_, table)) {
        // The dialog stays open with every edit.
        showEmbedSnackBar(this, kTableNotLocatedMessage);
        return;
    }
    platform::ui::closeModalOf(this, int(TableEditDialogResult::saved));
}

// For a table in the document this removes the embed; for one not yet inserted it only closes the
// dialog, leaving the document as it is. Both end with the same result value.
QCoro::Task<> TableEditDialog::deleteOrDiscard() {
    QPointer<TableEditDialog> self(this);
    const bool yes = locator_ ? co_await confirm(this, QStringLiteral("确认删除表格"), QStringLiteral("删除后将从当前内容中移除此表格。"),
                                                 QStringLiteral("删除"))
                              : co_await confirm(this, QStringLiteral("确认放弃"), QStringLiteral("放弃后不会插入此表格。"),
                                                 QStringLiteral("放弃"));
    if (!yes || !self) co_return;
    // Shown before closing, because the message finds its toaster through this dialog.
    if (locator_) showEmbedSnackBar(this, deleteTableEmbed(*locator_) ? QStringLiteral("已删除表格") : kTableNotLocatedMessage);
    platform::ui::closeModalOf(this, int(TableEditDialogResult::deleted));
}

// The caption is the only thing that changes here; `stored_` keeps the structure and the cells.
// `caption_` starts from `stored_`, so it has to be declared after it, and a table without a
// caption starts with an empty one.
TableCaptionOnlyDialog::TableCaptionOnlyDialog(TableEmbedLocator locator, format::TableEmbedData table,
                                               QMap<QString, QString> previewUrls, QSizeF size)
    : Dialog(QStringLiteral("编辑表题")), locator_(std::move(locator)), stored_(std::move(table)),
      caption_(stored_.caption.value_or(QString())) {
    setObjectName(QStringLiteral("merge-table-edit-dialog"));
    field_ = captionField(QStringLiteral("merge-table-edit-caption"), caption_);
    connect(field_, &platform::ui::TextField::textChanged, this, &TableCaptionOnlyDialog::setCaption);
    structureError_ = tableMutedNote({}, QStringLiteral("merge-table-edit-structure-error"));
    auto* notice = tableMutedNote(QStringLiteral("此表含合并单元格：表格结构与格内内容暂不支持编辑，仅可修改表题；下方为只读预览。"),
                                  QStringLiteral("merge-table-edit-content-notice"));
    auto* readonly = new platform::ui::Label(QStringLiteral("仅可编辑表题"), platform::ui::TextRole::bodySmall);
    auto* toolbar = new TableEditToolbarStrip(
        {tableEditToolbarGroup(QStringLiteral("说明"), QStringLiteral("merge-table-edit-toolbar-group-readonly"), {readonly})});
    QWidget* styleNotice = hasCellStyling(stored_)
                               ? tableMutedNote(kReadonlyStyleNotice, QStringLiteral("merge-table-edit-readonly-style-notice"))
                               : nullptr;
    preview_ = new TableEmbedRenderer;
    preview_->setObjectName(QStringLiteral("merge-table-edit-preview"));
    QColor border = platform::ui::themeForPalette(palette())->colors.border;
    border.setAlphaF(0.55);
    preview_->setBorderColor(border);
    preview_->setPreviewUrls(std::move(previewUrls));
    const QSize surfaceSize = tableSurfaceSize(size);
    // A first width for laying out the preview; the canvas reports its own later through the
    // callback below.
    preview_->setWidthMode({true, double(surfaceSize.width() - 2 * 12), true});
    auto* canvas = new TableEditScrollCanvas(preview_);
    // Counted from the first row, with 0 for a table without rows, where front() would be
    // undefined.
    canvas->setColumnCount(stored_.rows.empty() ? 0 : int(stored_.rows.front().cells.size()));
    canvas->setOnWidthChanged([this](double width) {
        preview_->setWidthMode({true, width, true});
        // The size hint depends on the width mode, so the resize comes after it.
        preview_->resize(preview_->sizeHint());
    });
    auto* surface = new TableEditSurface({field_, structureError_, notice, toolbar, styleNotice, canvas}, surfaceSize);
    save_ = frameTableDialog(*this, nullptr, surface, int(size.width()), [this] { save(); });
    // The caption changes neither the grid nor the cells the preview draws
    // (it draws no caption): checked and laid out once, so a keystroke
    // costs the caption alone.
    const auto error = format::tableStructureError(stored_);
    structureError_->setText(error ? QStringLiteral("表格结构异常：") + *error : QString());
    structureError_->setVisible(error.has_value());
    // Decided once, since typing a caption can't repair the structure. When false, the save button
    // is disabled and save returns at once.
    savable_ = !error && canEditCaptionOnly(stored_);
    save_->setEnabled(savable_);
    preview_->setTable(stored_);
    preview_->resize(preview_->sizeHint());
}

format::TableEmbedData TableCaptionOnlyDialog::workingTable() const { return tableWithCaption(stored_, caption_); }

// Only remembers the text; it is put into a table when saving.
void TableCaptionOnlyDialog::setCaption(const QString& caption) { caption_ = caption; }

void TableCaptionOnlyDialog::save() {
    if (!savable_) return;
    const auto table = workingTable();
    // Checks the table that carries the new caption, while `savable_` was worked out from the
    // stored one.
    if (format::tableStructureError(table) || !canEditCaptionOnly(table)) return;
    if (!writeTableBack(locator_, table)) {
        // The dialog stays open with the typed caption, so nothing is lost when the table can't be
        // found.
        showEmbedSnackBar(this, kTableNotLocatedMessage);
        return;
    }
    platform::ui::closeModalOf(this, int(TableEditDialogResult::saved));
}

}  // namespace content::tables
