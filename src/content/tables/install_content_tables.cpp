/*
 * Connects the table dialogs to the embed routing and opens the dialog for a new table. The two
 * registered handlers find the embed from its controller and offset, show their dialog and turn
 * its answer into a result. openTableInsertDialog has no embed yet, so it passes no locator and
 * gives the dialog a callback that inserts the saved table.
 */
#include "content/tables/install_content_tables.h"

#include "app/dialogs/show_app_dialog.h"
#include "content/format/table_embeds.h"
#include "content/tables/table_edit_dialog.h"
#include "content/tables/table_embed_builder.h"
#include "platform/richtext/rich_text_controller.h"

#include <QPointer>

namespace content::tables {

using content::embeds::TableEditDialogResult;

namespace {

// An invalid QVariant means no result; a valid one carries the result as its integer value.
std::optional<TableEditDialogResult> resultOf(const QVariant& answer) {
    if (!answer.isValid()) return std::nullopt;
    return TableEditDialogResult(answer.toInt());
}

}  // namespace

void registerTableDialogs() {
    content::embeds::TableEditDialogs dialogs;
    dialogs.caption = [](QWidget* context, const content::embeds::TableEmbedPlace& place,
                         const content::format::TableEmbedData& table, const QMap<QString, QString>& previewUrls,
                         const content::embeds::TableImageResolver&) -> QCoro::Task<std::optional<TableEditDialogResult>> {
        // The locator is taken before the dialog opens. If the place yields none, there is nothing
        // to edit and no dialog is shown.
        auto locator = TableEmbedLocator::at(place.controller, place.offset);
        if (!locator) co_return std::nullopt;
        const QSizeF size = tableEditDialogSize(context);
        co_return resultOf(co_await app::dialogs::showAppDialog(
            [locator = *locator, table, previewUrls, size] { return new TableCaptionOnlyDialog(locator, table, previewUrls, size); },
            context));
    };
    dialogs.full = [](QWidget* context, const content::embeds::TableEmbedPlace& place,
                      const content::format::TableEmbedData& table, const QMap<QString, QString>& previewUrls,
                      const content::embeds::TableImageResolver&) -> QCoro::Task<std::optional<TableEditDialogResult>> {
        auto locator = TableEmbedLocator::at(place.controller, place.offset);
        if (!locator) co_return std::nullopt;
        const QSizeF size = tableEditDialogSize(context);
        co_return resultOf(co_await app::dialogs::showAppDialog(
            [locator = *locator, table, previewUrls, size] {
                // The empty argument is the save callback that openTableInsertDialog fills in;
                // here the dialog has the locator instead.
                return new TableEditDialog(locator, table, previewUrls, {}, size);
            },
            context));
    };
    content::embeds::registerTableEditDialogs(std::move(dialogs));
}

void installContentTables() {
    registerTableRenderer();
    registerTableDialogs();
}

QCoro::Task<TableEditDialogResult> openTableInsertDialog(QWidget* context,
                                                         std::shared_ptr<platform::richtext::RichTextController> controller) {
    if (!context) co_return TableEditDialogResult::dismissed;
    const auto table = newDefaultTableEmbed();
    // Only a table with full access gets the edit dialog; otherwise the notice's result is
    // returned in its place.
    if (content::format::tableEditAccess(table) != content::format::TableEditAccess::full)
        co_return co_await content::embeds::showIrregularTableNotice(context);
    const QSizeF size = tableEditDialogSize(context);
    // The callback holds the controller weakly and also asks isDisposed. This coroutine's own
    // parameter keeps the object alive until the dialog answers, so during that time isDisposed is
    // the test that decides whether a save inserts anything.
    std::weak_ptr<platform::richtext::RichTextController> weak = controller;
    const auto answer = co_await app::dialogs::showAppDialog(
        [table, size, weak] {
            return new TableEditDialog(std::nullopt, table, {}, [weak](const content::format::TableEmbedData& saved) {
                if (auto controller = weak.lock(); controller && !controller->isDisposed())
                    insertTableAtSelection(*controller, saved);
            }, size);
        },
        context);
    // A dialog that closes without a valid answer counts as dismissed.
    co_return resultOf(answer).value_or(TableEditDialogResult::dismissed);
}

}  // namespace content::tables
