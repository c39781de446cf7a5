/*
 * Routes a tap on a table embed to one of two registered dialogs or to a notice, by the edit
 * access worked out from the table's present content. A tap enters at openTableEmbedEditor, goes
 * on to the full editor and may be handed from there to the caption editor; both of these read the
 * table from the controller themselves instead of taking it from their caller. The dialogs sit in
 * one process-wide slot, which registerTableEditDialogs must fill before a tap can open them; the
 * notice needs no registration.
 */
#include "content/embeds/table_embed_routing.h"

#include "app/dialogs/show_app_dialog.h"
#include "content/format/table_embeds.h"
#include "platform/richtext/embed_view.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/dialog.h"

namespace content::embeds {

namespace {

using content::format::TableEditAccess;

// The slot is built on first use, so a registration made during static initialisation still finds
// it constructed. It is returned by reference because registering assigns through it.
TableEditDialogs& registeredDialogs() {
    static TableEditDialogs dialogs;
    return dialogs;
}

// The reference parameters are used across a suspension, so a caller must await this at once and
// keep the table and the previews alive in its own frame, as both editors do.
QCoro::Task<TableEditDialogResult> openWith(const TableEditDialogs::Open& open, QWidget* context,
                                            const TableEmbedPlace& place, const content::format::TableEmbedData& table,
                                            const QMap<QString, QString>& previewUrls,
                                            const TableImageResolver& resolveImage) {
    if (!open) {
        qDebug("Table edit dialogs are not registered; the table tap is dismissed");
        co_return TableEditDialogResult::dismissed;
    }
    const auto answer = co_await open(context, place, table, previewUrls, resolveImage);
    co_return answer.value_or(TableEditDialogResult::dismissed);
}

}  // namespace

void registerTableEditDialogs(TableEditDialogs dialogs) { registeredDialogs() = std::move(dialogs); }

std::optional<content::format::TableEmbedData> tableAt(const TableEmbedPlace& place) {
    if (!place.controller || place.controller->isDisposed()) return std::nullopt;
    const auto leaf = place.controller->document().opAt(place.offset);
    if (!leaf || !leaf->op->isEmbed()) return std::nullopt;
    const auto& embed = leaf->op->embed();
    // The embed must be an object with a single entry, its key the embed type and its value the
    // data. The size test also keeps begin() from being read on an empty object.
    if (!embed.is_object() || embed.size() != 1) return std::nullopt;
    return content::format::tableOfEmbed(QString::fromStdString(embed.begin().key()), embed.begin().value());
}

platform::ui::Dialog* irregularTableNoticeDialog() {
    return platform::ui::noticeDialog(QStringLiteral("无法编辑表格"), QStringLiteral("该表格行列结构不规则，暂不支持整表编辑。"));
}

QCoro::Task<TableEditDialogResult> showIrregularTableNotice(QWidget* context) {
    co_await app::dialogs::showAppDialog([]() -> QWidget* { return irregularTableNoticeDialog(); }, context);
    co_return TableEditDialogResult::dismissed;
}

QCoro::Task<TableEditDialogResult> openTableEmbedEditor(QWidget* context, TableEmbedPlace place,
                                                        QMap<QString, QString> previewUrls,
                                                        TableImageResolver resolveImage) {
    // The full editor routes an irregular table to its notice and a merged
    // one to the caption editor: a tap needs nothing more.
    co_return co_await openTableFullEditor(context, place, std::move(previewUrls), std::move(resolveImage));
}

QCoro::Task<TableEditDialogResult> openTableCaptionEditor(QWidget* context, TableEmbedPlace place,
                                                          QMap<QString, QString> previewUrls,
                                                          TableImageResolver resolveImage) {
    const auto table = tableAt(place);
    // The access is tested here too, because this function can be called directly: a regular table
    // without merged cells, or an irregular one, is dismissed with no dialog.
    if (!table || content::format::tableEditAccess(*table) != TableEditAccess::mergeCaptionOnly)
        co_return TableEditDialogResult::dismissed;
    co_return co_await openWith(registeredDialogs().caption, context, place, *table, previewUrls, resolveImage);
}

QCoro::Task<TableEditDialogResult> openTableFullEditor(QWidget* context, TableEmbedPlace place,
                                                       QMap<QString, QString> previewUrls,
                                                       TableImageResolver resolveImage) {
    const auto table = tableAt(place);
    if (!table) co_return TableEditDialogResult::dismissed;
    switch (content::format::tableEditAccess(*table)) {
    case TableEditAccess::blockedNonRectangular: co_return co_await showIrregularTableNotice(context);
    case TableEditAccess::mergeCaptionOnly:
        co_return co_await openTableCaptionEditor(context, place, previewUrls, resolveImage);
    case TableEditAccess::full: break;
    }
    co_return co_await openWith(registeredDialogs().full, context, place, *table, previewUrls, resolveImage);
}

}  // namespace content::embeds
