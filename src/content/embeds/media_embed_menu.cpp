/*
 * Shows the menu of a tapped image and carries out the entry chosen. openImageEmbedMenu waits for
 * showMediaEmbedMenu, which builds one button for each entry allowed and returns the pick, then
 * runs the matching media action. Each wait can outlast the editor, so it is held by a QPointer
 * and checked again afterwards. Messages from the actions go through one report callback that
 * shows a toast on the editor's page.
 */
#include "content/embeds/media_embed_menu.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/show_app_dialog.h"
#include "content/media/image_viewer.h"
#include "content/media/media_embed_transfer.h"
#include "content/media/media_size_dialogs.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"

#include <QDateTime>

namespace content::embeds {

namespace ui = platform::ui;

namespace {

constexpr int kMenuWidth = 320;

// Icon names are read as Latin-1 and labels as UTF-8, so Chinese text belongs in the label only.
struct EntryLook {
    const char* icon;
    const char* label;
};

// The view entry leaves the switch and takes the return at the end, which gives the function a
// value on every path.
EntryLook lookOf(MediaMenuEntry entry) {
    switch (entry) {
        case MediaMenuEntry::resize: return {"photo_size_select_large", "调整大小"};
        case MediaMenuEntry::copy: return {"content_copy", "复制"};
        case MediaMenuEntry::remove: return {"delete_outline", "删除"};
        case MediaMenuEntry::save: return {"download", "保存"};
        case MediaMenuEntry::view: break;
    }
    return {"zoom_in", "查看"};
}

}  // namespace

// The order here is the order of the buttons. The read-only list leaves out the entries that
// change the document, and saving as well.
std::vector<MediaMenuEntry> mediaMenuEntries(bool readOnly) {
    if (readOnly) return {MediaMenuEntry::copy, MediaMenuEntry::view};
    return {MediaMenuEntry::resize, MediaMenuEntry::copy, MediaMenuEntry::remove, MediaMenuEntry::save,
            MediaMenuEntry::view};
}

QCoro::Task<std::optional<MediaMenuEntry>> showMediaEmbedMenu(QWidget* view, bool readOnly) {
    if (!view) co_return std::nullopt;
    // The dialog is built inside the callback, which captures the flag by value and so does not
    // depend on this function's parameters.
    const QVariant chosen = co_await app::dialogs::showAppDialog(
        [readOnly] {
            auto* dialog = new ui::Dialog(QStringLiteral("图片"), QString());
            dialog->setObjectName(QStringLiteral("media-embed-menu"));
            dialog->setMaxWidth(kMenuWidth);
            // A list of entries, each across the menu's width.
            dialog->setActionsAxis(Qt::Vertical);
            for (const auto entry : mediaMenuEntries(readOnly)) {
                const auto look = lookOf(entry);
                // Each entry closes the menu first; its action runs after.
                auto* button = dialog->addCloseAction(QString::fromUtf8(look.label), ui::ButtonVariant::ghost,
                                                      QVariant(int(entry)));
                button->setLeadingIcon(QString::fromLatin1(look.icon));
                button->setDestructiveText(entry == MediaMenuEntry::remove);
            }
            return dialog;
        },
        view);
    // A dismissed dialog gives an invalid variant. Validity is tested rather than the number,
    // because resize is entry 0 and a proper choice.
    if (!chosen.isValid()) co_return std::nullopt;
    co_return MediaMenuEntry(chosen.toInt());
}

// The tap is taken by value: it lives in the coroutine's frame, so its source and bytes callback
// last through every wait below.
QCoro::Task<> openImageEmbedMenu(ImageTap tap) {
    const QPointer<QWidget> editor = tap.editor;
    const auto entry = co_await showMediaEmbedMenu(editor, tap.readOnly);
    // The editor may have been closed while the menu was open; nothing is done then.
    if (!entry || !editor) co_return;
    // Checks the editor on each call, since a message may come after a long download or save.
    const auto report = [editor](const QString& message) {
        if (editor) app::dialogs::WidgetPageContext(editor).toast(message);
    };
    // Shared, because the size dialog's callbacks hold the actions as well as this function.
    auto actions = std::make_shared<content::media::MediaEmbedActions>(
        tap.controller, content::media::MediaEmbedRef{.type = QStringLiteral("image"), .data = tap.source,
                                                      .lastOffset = tap.offset, .readOnly = tap.readOnly},
        report, QStringLiteral("已移除图片"));
    // With a read-only tap only copy and view can arrive here, as the menu offers nothing else.
    switch (*entry) {
        case MediaMenuEntry::resize:
            // The dialog gets height before width, while its callback delivers width before
            // height.
            co_await content::media::showMediaSizeDialog(
                editor, tap.height, tap.width, [actions] { (void)actions->resetSize(); },
                [actions](double width, double height) { (void)actions->resize(width, height); });
            break;
        case MediaMenuEntry::copy: {
            // An address of the object store is not for other programs.
            std::optional<QString> address;
            if (!tap.source.startsWith(QStringLiteral("cos://"))) address = tap.source;
            co_await content::media::copyImageToClipboard(tap.controller, tap.style, tap.bytes, address,
                                                          content::media::lastPathSegmentName(tap.source), report);
            break;
        }
        case MediaMenuEntry::remove:
            // The order matters: the editor is tested after the confirmation, during which it may
            // have gone.
            if (co_await content::media::confirmEmbedDeletion(editor, QStringLiteral("图片")) && editor) actions->remove();
            break;
        case MediaMenuEntry::save: {
            // The name starts from the last path segment of the source; the current time in
            // milliseconds is passed along for building the suggestion.
            const auto suggested = content::media::suggestedImageName(content::media::lastPathSegmentName(tap.source),
                                                                      QDateTime::currentMSecsSinceEpoch());
            co_await content::media::saveImageToFile(editor, tap.bytes,
                                                     suggested.baseName + u'.' + suggested.extension, report);
            break;
        }
        case MediaMenuEntry::view:
            // The viewer receives the bytes callback, not the bytes.
            co_await content::media::openImageViewer(editor, tap.bytes, tap.source);
            break;
    }
}

}  // namespace content::embeds
