/*
 * Shows the cover field and the basic information form, each of which rebuilds its single content
 * widget when its watched provider changes. A click on the cover's edit button runs the picker,
 * checks the file and stores it in the header image provider, whose change brings the field to
 * draw again. Nothing is uploaded here. The form builds its editor once per set of controllers and
 * otherwise keeps it, so typing survives rebuilds.
 */
#include "library/pages/spectrum_info_form.h"

#include "account/sign_in/error_record.h"
#include "app/shared_views/network_image.h"
#include "app/shared_views/small_shared_views.h"
#include "content/media/media_fee_dialogs.h"
#include "content/media/pending_media_cache_store.h"
#include "library/pages/spectrum_cover_media_service.h"
#include "library/pages/spectrum_description_editor.h"
#include "library/publish/publish_toasts.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "spectrum_editor/views/library/spectrum_cover_preview.h"
#include "spectrum_editor/views/library/spectrum_info_skeletons.h"

#include <QPointer>
#include <QVBoxLayout>

namespace library::pages {

namespace ui = platform::ui;
using node_editor::actions::MediaPickResult;
using spectrum_editor::views::library::SpectrumCoverPreview;

namespace {

const QString kCoverTooltip = QStringLiteral("上传题谱封面请用 16：9 横图，主体居中，避免展示时裁切或留白。");

// Replaces the only child of `host`'s layout.
void replaceContent(QWidget* host, QWidget*& current, QWidget* next) {
    // deleteLater leaves the old widget alive until control is back in the event loop, so a
    // rebuild started from one of its own signals does not destroy it mid-call. `current` is a
    // reference, so the caller's member follows the swap.
    if (current) current->deleteLater();
    current = next;
    host->layout()->addWidget(next);
}

}  // namespace

SpectrumHeaderImageField::SpectrumHeaderImageField(platform::state::Container& container,
                                                   std::optional<std::int64_t> spectrumId, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), spectrumId_(spectrumId) {
    setObjectName(QStringLiteral("spectrum_header_image_field"));
    // The layout has to exist before refresh(), since show() adds its content to it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { present(); });
    watcher_->refresh();
}

void SpectrumHeaderImageField::show(QWidget* content) { replaceContent(this, content_, content); }

void SpectrumHeaderImageField::present() {
    const auto header = watcher_->watch(state::spectrumHeaderImageProvider(spectrumId_));
    // An error replaces the cover only when there is no value to show; a failure that still
    // carries a value keeps the preview and its edit button.
    if (header.hasError() && !header.hasValue()) {
        show(new app::shared_views::AsyncErrorView(header.error()));
        return;
    }
    if (!header.hasValue()) {
        show(new spectrum_editor::views::library::SpectrumHeaderImageSkeleton);
        return;
    }
    const auto& value = header.value();
    QWidget* image = nullptr;
    // Bytes in memory win over the address, so a newly picked picture shows before any upload.
    // With neither, image stays null and the preview is built without a picture.
    if (value.image && !value.image->bytes.isEmpty()) {
        image = new spectrum_editor::views::library::CoverImageView(QImage::fromData(value.image->bytes));
    } else if (value.image && value.image->url) {
        auto* network = new app::shared_views::NetworkImage(QUrl(*value.image->url));
        network->setFit(app::shared_views::NetworkImageFit::cover);
        network->setCornerRadius(SpectrumCoverPreview::kRadius);
        image = network;
    }
    auto* edit = ui::Button::iconButton(value.isUploading ? QStringLiteral("hourglass_empty") : QStringLiteral("edit"),
                                        ui::ButtonVariant::secondary);
    edit->setObjectName(QString::fromLatin1(kEditButtonKey));
    // No new pick can be started while an upload runs; the hourglass icon tells the user why.
    edit->setEnabled(!value.isUploading);
    QPointer<SpectrumHeaderImageField> self(this);
    connect(edit, &QAbstractButton::clicked, this, [self] {
        if (!self) return;
        // The pick may outlast this field: it receives the container and a copy of the id, and
        // watches the widget through a QPointer of its own.
        platform::async::startDetached(pickSpectrumHeaderImage(self, self->container_, self->spectrumId_),
                                       QStringLiteral("SpectrumHeaderImageField.pick"));
    });
    auto* preview = new SpectrumCoverPreview(image, edit, nullptr, QStringLiteral("spectrum_header_image_empty"));
    preview->setToolTip(kCoverTooltip);
    show(preview);
}

// Picks, checks and then stores, returning true only after the provider has taken the picture.
// Each early exit leaves the earlier cover as it was. Cancelling is silent, while the other
// refusals tell the user, as long as the widget still exists.
QCoro::Task<bool> pickSpectrumHeaderImage(QWidget* context, platform::state::Container& container,
                                          std::optional<std::int64_t> spectrumId) {
    QPointer<QWidget> view(context);
    const auto service = container.read(spectrumCoverMediaServiceProvider);
    const MediaPickResult result = co_await service->pickImage(context);
    // The widget may have been closed while the picker was open; its result is then dropped, as
    // there is nowhere left to report to.
    if (!view) co_return false;
    switch (result.kind) {
    case MediaPickResult::Kind::cancelled:
        co_return false;
    case MediaPickResult::Kind::unsupported:
        publish::showPlainToast(view, QStringLiteral("当前运行环境不支持图片选择"));
        co_return false;
    case MediaPickResult::Kind::failed:
        publish::showWarningToast(view, QStringLiteral("图片选择出错"),
                                  result.error ? account::sign_in::failureText(result.error) : QString());
        co_return false;
    case MediaPickResult::Kind::picked:
        break;
    }
    if (!result.file) co_return false;
    // The picker only sized a file over the limit: it is never read.
    if (result.file->size > content::media::kMediaSizeLimit) {
        co_await content::media::showUploadSizeLimitDialog(result.file->size, view);
        co_return false;
    }
    if (result.file->bytes.isEmpty()) {
        publish::showWarningToast(view, QStringLiteral("未能读取所选图片"));
        co_return false;
    }
    auto notifier = container.read(state::spectrumHeaderImageProvider(spectrumId).notifier());
    if (!notifier) co_return false;
    // This only marks the picture as pending; the upload waits for the dialog's confirm action.
    notifier->setPendingCover({.bytes = result.file->bytes, .fileName = result.file->fileName,
                               .contentType = result.file->mimeType});
    co_return true;
}

SpectrumInfoForm::SpectrumInfoForm(platform::state::Container& container, Options options, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), options_(std::move(options)) {
    setObjectName(QStringLiteral("spectrum_info_form"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { present(); });
    watcher_->refresh();
}

void SpectrumInfoForm::show(QWidget* content) { replaceContent(this, content_, content); }

// Shows the editor whenever the state has a value, even one that comes with an error, so a failed
// reload does not take the user's text off the screen. Without a value it shows the error or the
// skeleton.
void SpectrumInfoForm::present() {
    const auto dialog = watcher_->watch(state::editSpectrumDialogProvider(options_.spectrumId));
    if (!dialog.hasValue()) {
        // Cleared before the old editor is scheduled for deletion, so editor() does not return a
        // dying widget and the next loaded state always builds a new one.
        shownTitle_ = nullptr;
        editor_ = nullptr;
        if (dialog.hasError()) {
            show(new app::shared_views::AsyncErrorView(dialog.error()));
            return;
        }
        show(new spectrum_editor::views::library::SpectrumInfoFields(options_.scrollable));
        return;
    }
    const auto& state = dialog.value();
    // Replacing the editor would lose focus and caret, so a rebuild with the same title controller
    // changes nothing. The comparison by address holds because the editor shares ownership of that
    // controller, so the address cannot be reused while it lives.
    if (shownTitle_ == state.titleController.get() && editor_) return;
    shownTitle_ = state.titleController.get();
    editor_ = new SpectrumDescriptionEditor(
        container_, {.header = new SpectrumHeaderImageField(container_, options_.spectrumId),
                     .nameController = state.titleController,
                     .descriptionController = state.descriptionController,
                     .note = {},
                     .nameLabel = QStringLiteral("题谱名称"),
                     .nameHint = QStringLiteral("请输入题谱名称"),
                     .descriptionPlaceholder = QStringLiteral("为题谱添加介绍，介绍将展示在题谱详情界面供用户查看。"),
                     .nameFieldKey = options_.nameFieldKey,
                     .descriptionEditorKey = options_.descriptionEditorKey,
                     .scrollable = options_.scrollable});
    show(editor_);
}

}  // namespace library::pages
