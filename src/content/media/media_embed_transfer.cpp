/*
 * Saves an embed's image to a file or puts it on the clipboard, both as coroutines that take the
 * bytes from the caller's loader and tell the user the outcome through the report callback. Saving
 * loads first, so the file dialog opens only when there is something to write. Copying steps down
 * from the image to its file name, and to a message when there is no name either. Empty bytes
 * count as no bytes in both.
 */
#include "content/media/media_embed_transfer.h"

#include "content/media/media_embed_actions.h"
#include "content/media/media_upload_errors.h"
#include "platform/async/clock.h"
#include "platform/async/off_thread.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/richtext/media_type.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/file_dialog.h"

#include <QFileDialog>
#include <QPointer>
#include <QtDebug>

namespace content::media {

namespace {

QCoro::Task<std::optional<QString>> chooseSavePath(QWidget* view, QString suggested) {
    auto* dialog = new QFileDialog(view, QStringLiteral("保存图片"),
                                   platform::storage::AppDirectories::documents() + u'/' + suggested);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    co_return co_await platform::ui::chooseWithFileDialog(dialog);
}

}  // namespace

QCoro::Task<> saveImageToFile(QWidget* view, ImageLoader loader, QString suggestedName, EmbedReport report) {
    // The view can be destroyed during the awaits below, so this pointer is tested again after
    // them, before the view or the report is used.
    const QPointer<QWidget> alive(view);
    const auto bytes = loader ? co_await loader() : std::nullopt;
    if (!bytes || bytes->isEmpty()) {
        if (alive && report) report(QStringLiteral("图片数据不可用"));
        co_return;
    }
    if (!alive) co_return;
    const auto name = suggestedImageName(suggestedName, platform::async::clock().currentDateTime().toMSecsSinceEpoch());
    const auto path = co_await chooseSavePath(alive.data(), name.baseName + u'.' + name.extension);
    // No chosen path ends the save quietly, without a message.
    if (!path || path->isEmpty()) co_return;
    try {
        // Path and bytes are copied into the closure, so the work off this thread does not depend
        // on locals here. If the view closes meanwhile the write still goes on and only the
        // message is dropped.
        co_await platform::async::runOffThread([path = *path, data = *bytes] {
            platform::storage::writeFileAtomically(path, data);
        });
        if (alive && report) report(QStringLiteral("已保存图片"));
    } catch (...) {
        if (alive && report) report(QStringLiteral("保存失败: ") + storedUploadErrorText(std::current_exception()));
    }
}

QCoro::Task<> copyImageToClipboard(std::weak_ptr<platform::richtext::RichTextController> controller, QString style,
                                   ImageLoader loader, std::optional<QString> sourceUrl,
                                   std::optional<QString> fileName, EmbedReport report) {
    auto& clipboard = platform::richtext::clipboardBridge();
    const QString name = fileName.value_or(QString());
    // Captures by reference, which holds only because it is awaited inside this coroutine, whose
    // frame keeps the captured names and the closure alive. Don't start it detached.
    const auto copyName = [&]() -> QCoro::Task<> {
        co_await clipboard.writeText(name);
        if (report) report(QStringLiteral("已复制文件名"));
    };
    // Done before the check for image support, so the controller gets the source even when only
    // the name can be copied.
    if (sourceUrl) {
        if (const auto live = controller.lock(); live && !live->isDisposed())
            live->attach(kCopiedImageAttachment, CopiedImage{*sourceUrl, style});
        co_await clipboard.writeText(QString());
    }
    if (!clipboard.supportsImage()) {
        if (name.isEmpty()) {
            if (report) report(QStringLiteral("当前运行环境不支持复制图片"));
            co_return;
        }
        co_await copyName();
        co_return;
    }
    const auto bytes = loader ? co_await loader() : std::nullopt;
    if (!bytes || bytes->isEmpty()) {
        if (name.isEmpty()) {
            if (report) report(QStringLiteral("复制失败：图片数据不可用"));
            co_return;
        }
        co_await copyName();
        co_return;
    }
    // A catch handler cannot contain co_await, so the exception is kept here and the fallback to
    // the file name runs after the handler.
    std::exception_ptr failure;
    try {
        co_await clipboard.writeImage(*bytes, platform::richtext::mediaTypeOfBytes(*bytes).value_or(QStringLiteral("image/png")));
        if (report) report(QStringLiteral("已复制图片"));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString text = storedUploadErrorText(failure);
    qDebug().noquote() << QStringLiteral("⚠️ copyImageToClipboard failed: ") + text;
    if (!name.isEmpty()) {
        co_await copyName();
    } else if (report) {
        report(QStringLiteral("复制失败: ") + text);
    }
}

}  // namespace content::media
