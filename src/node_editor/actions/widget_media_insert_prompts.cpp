/*
 * Connects the insert check's prompts to the dialogs of the media views. The adapter keeps no
 * state and decides nothing: each override hands its arguments on and returns the dialog's task
 * for the caller to await.
 */
#include "node_editor/actions/widget_media_insert_prompts.h"

#include "content/media/image_compression.h"
#include "content/media/media_fee_dialogs.h"
#include "node_editor/actions/prepare_media_insert.h"

#include <memory>

namespace node_editor::actions {

namespace {

class WidgetMediaInsertPrompts final : public MediaInsertPrompts {
public:
    // The view comes first here but after the size or content type in the dialog functions, so the
    // arguments change places in each override.
    QCoro::Task<> showUploadSizeLimitDialog(QWidget* view, qint64 size) override {
        return content::media::showUploadSizeLimitDialog(size, view);
    }
    QCoro::Task<std::optional<QByteArray>> showImageCompressionChoice(QWidget* view, QString contentType,
                                                                      QString fileName, QByteArray bytes) override {
        // The bytes and both strings are owned by this call and moved on, which spares a copy of
        // the image handle.
        return content::media::showImageCompressionChoice(std::move(contentType), view, std::move(fileName),
                                                          std::move(bytes));
    }
    QCoro::Task<bool> confirmVideoUploadFee(QWidget* view, qint64 size, int fee) override {
        return content::media::confirmVideoUploadFee(size, view, fee);
    }
    QCoro::Task<bool> confirmMediaUploadFee(QWidget* view, qint64 size, int fee, bool isVideo) override {
        return content::media::confirmMediaUploadFee(size, view, fee, isVideo);
    }
};

}  // namespace

void installMediaInsertPrompts() { setMediaInsertPrompts(std::make_shared<WidgetMediaInsertPrompts>()); }

}  // namespace node_editor::actions
