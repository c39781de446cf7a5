/*
 * Lets the author correct the title, description and cover of a published spectrum and publishes
 * the correction. loadData fetches the spectrum into data_, and present shows a skeleton, an error
 * text or the form depending on loaded_ and data_. Cover picks and clears change pickedCover_ and
 * coverCleared_ and redraw just the cover part, while handleSave compares the form with what was
 * loaded, uploads a picked cover and then publishes. The coroutines can outlive the dialog, so
 * each tests a QPointer to it after a wait before using its members.
 */
#include "library/pages/published_metadata_errata_dialog.h"

#include "account/sign_in/error_record.h"
#include "app/dialogs/report_error.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/server/server_client.h"
#include "app/shared_views/network_image.h"
#include "app/shared_views/skeletons.h"
#include "app/state/client_provider.h"
#include "content/editor/app_quill_controller.h"
#include "library/pages/published_metadata_errata_skeleton.h"
#include "library/pages/spectrum_cover_media_service.h"
#include "library/pages/spectrum_description_editor.h"
#include "library/pages/spectrum_description_parse.h"
#include "library/publish/moderation_dialogs.h"
#include "library/publish/publish_toasts.h"
#include "library/state/commerce_invalidations.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "protocol/models/publishing.h"
#include "spectrum_editor/session/loading/product_mind_map_provider.h"
#include "spectrum_editor/views/library/spectrum_cover_preview.h"

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace library::pages {

namespace ui = platform::ui;
namespace models = protocol::models;
using node_editor::actions::MediaPickResult;

namespace {

const QString kTitle = QStringLiteral("修改基本信息");
// Thrown in loadData to leave the try block once the dialog is gone; the catch there then returns,
// so this text is not put on screen.
const QString kClosed = QStringLiteral("题谱元信息弹窗已关闭");
const QString kNotFound = QStringLiteral("未查到已发布题谱");

// The stored cover from its signed address: a bar 120 high while it loads,
// an error icon centred when it fails.
class StoredCoverImage : public QWidget {
public:
    explicit StoredCoverImage(const QString& url) {
        setObjectName(QStringLiteral("published_metadata_errata_stored_cover"));
        auto* stack = new QStackedLayout(this);
        // StackAll shows all pages at once, so the bar and the error icon lie in the same place as
        // the image and are switched by their own visibility.
        stack->setStackingMode(QStackedLayout::StackAll);
        auto* image = new app::shared_views::NetworkImage(QUrl(url));
        image->setFit(app::shared_views::NetworkImageFit::cover);
        image->setCornerRadius(spectrum_editor::views::library::SpectrumCoverPreview::kRadius);
        auto* waiting = new QWidget;
        auto* centre = new QVBoxLayout(waiting);
        centre->setContentsMargins(0, 0, 0, 0);
        auto* bar = new app::shared_views::SkeletonBar(std::nullopt, 120, 6);
        bar->setObjectName(QStringLiteral("published_metadata_errata_cover_loading_skeleton"));
        centre->addWidget(bar, 0, Qt::AlignVCenter);
        auto* failed = new QWidget;
        auto* middle = new QVBoxLayout(failed);
        auto* icon = new ui::IconView(QStringLiteral("broken_image"), 28);
        icon->setObjectName(QStringLiteral("published_metadata_errata_cover_error"));
        middle->addWidget(icon, 0, Qt::AlignCenter);
        stack->addWidget(image);
        stack->addWidget(waiting);
        stack->addWidget(failed);
        const auto show = [waiting, failed](app::shared_views::NetworkImageState state) {
            waiting->setVisible(state == app::shared_views::NetworkImageState::loading);
            failed->setVisible(state == app::shared_views::NetworkImageState::failed);
        };
        // Called once by hand for the state the image is already in; the signal covers the changes
        // that come after.
        show(image->state());
        connect(image, &app::shared_views::NetworkImage::stateChanged, this, show);
    }
};

// The error's text form ("Bad state: …" for a state error).
QString errorTextOf(const std::exception_ptr& error) { return error ? account::sign_in::failureText(error) : kNotFound; }

// Used for both the baseline and the text being saved, so the two strings can be compared to
// detect an edit.
std::string descriptionJsonOf(const platform::richtext::RichTextController& controller) {
    return platform::json::encode(controller.document().toJson());
}

}  // namespace

// Shows the skeleton at once and starts the load detached, so construction does not wait for the
// server.
PublishedMetadataErrataDialog::PublishedMetadataErrataDialog(platform::state::Container& container,
                                                             std::int64_t spectrumProductId, QWidget* parent)
    : ui::Dialog(kTitle, {}, parent), container_(container), productId_(spectrumProductId) {
    setObjectName(QStringLiteral("published-metadata-errata-dialog"));
    setMaxWidth(620);
    present();
    platform::async::startDetached(loadData(), QStringLiteral("PublishedMetadataErrataDialog.loadData"));
}

PublishedMetadataErrataDialog::~PublishedMetadataErrataDialog() {
    // The controllers come into being with data_, so a dialog that closes while loading or after a
    // failed load has none to dispose.
    if (!data_) return;
    data_->titleController->dispose();
    data_->descriptionController->dispose();
}

// Fills data_ or loadError_, then sets loaded_ and presents again. A missing product, or one
// without a spectrum, is treated as an error and ends in the failed view.
QCoro::Task<> PublishedMetadataErrataDialog::loadData() {
    QPointer<PublishedMetadataErrataDialog> self(this);
    auto& client = *container_.read(app::state::clientProvider);
    const auto service = container_.read(spectrumCoverMediaServiceProvider);
    try {
        const auto product = co_await client.spectrumProduct().findProductSpectrumNodes(productId_);
        if (!self) throw platform::StateError(kClosed);
        if (!product || !product->spectrum()) throw platform::StateError(kNotFound);
        const auto spectrum = product->spectrum();
        std::optional<QString> coverUrl;
        // The stored cover is shown through a signed address, which needs the spectrum's id;
        // without an id, or with a blank answer, no stored picture is shown and the form still
        // opens.
        if (spectrum->id()) coverUrl = co_await service->signedCoverUrl(*spectrum->id());
        if (!self) throw platform::StateError(kClosed);
        if (coverUrl && !coverUrl->trimmed().isEmpty()) storedCoverUrl_ = *coverUrl;
        auto parsed = parseSpectrumDescription(spectrum->description());
        // Gathered in a local and moved into data_ when complete, so an exception halfway leaves
        // data_ empty and present shows the error.
        PublishedMetadataErrataData data;
        data.spectrum = spectrum;
        data.titleController = std::make_shared<state::TextFieldController>(spectrum->spectrumName());
        data.descriptionController = content::editor::createAppQuillController(
            std::move(parsed.document), platform::richtext::Selection::collapsed(0));
        // Taken from the controller and not from the stored description, so differences that
        // parsing and encoding introduce do not count as the author's edit.
        data.baselineDescriptionJson = descriptionJsonOf(*data.descriptionController);
        data.descriptionWasPlainText = parsed.wasPlainText;
        data.themeImage = spectrum->themeImage();
        data_ = std::move(data);
    } catch (...) {
        if (!self) co_return;
        loadError_ = std::current_exception();
    }
    // Set after success and failure alike; present tells the two apart by data_.
    loaded_ = true;
    present();
}

// Rebuilds body and buttons for the current state. The modal is laid out again on each path
// because the three bodies differ in size.
void PublishedMetadataErrataDialog::present() {
    for (auto* action : actions()) action->deleteLater();
    // The old buttons are about to be deleted, and setSaving relies on these pointers being null
    // while no form buttons exist.
    cancel_ = nullptr;
    save_ = nullptr;
    if (!loaded_) {
        setBody(new PublishedMetadataErrataSkeleton);
        publish::relayoutModalOf(this);
        return;
    }
    if (!data_) {
        auto* text = new ui::Label(errorTextOf(loadError_));
        text->setObjectName(QStringLiteral("published-metadata-errata-failed"));
        text->setWordWrap(true);
        text->setFixedWidth(360);
        setBody(text);
        addCloseAction(QStringLiteral("关闭"), ui::ButtonVariant::outline);
        publish::relayoutModalOf(this);
        return;
    }
    // The holder stays in the editor while its content is exchanged, so a new cover does not
    // rebuild the editor or disturb the text being typed.
    coverHolder_ = new QWidget;
    auto* holder = new QVBoxLayout(coverHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    editor_ = new SpectrumDescriptionEditor(
        container_,
        {.header = coverHolder_,
         .nameController = data_->titleController,
         .descriptionController = data_->descriptionController,
         .note = QStringLiteral("将对已发布题谱发起一次元信息勘误发布，标题、描述和封面会经过内容审核。"),
         .nameLabel = QStringLiteral("题谱标题"),
         .nameHint = QStringLiteral("请输入题谱标题"),
         .descriptionPlaceholder = QStringLiteral("修改题谱描述"),
         .nameFieldKey = QStringLiteral("published_metadata_errata_title_field"),
         .descriptionEditorKey = QStringLiteral("published_metadata_errata_description_editor"),
         .scrollable = true});
    // At most 620 × 520; the editor scrolls inside.
    editor_->setMaximumSize(620, 520);
    editor_->setMinimumHeight(420);
    presentCover();
    setBody(editor_);
    cancel_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
    connect(cancel_, &QAbstractButton::clicked, this, [this] { ui::closeModalOf(this); });
    addAction(cancel_);
    save_ = new ui::Button(QStringLiteral("发布勘误"), ui::ButtonVariant::primary);
    save_->setObjectName(QStringLiteral("published_metadata_errata_save_button"));
    connect(save_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(handleSave(), QStringLiteral("PublishedMetadataErrataDialog.handleSave"));
    });
    addAction(save_);
    publish::relayoutModalOf(this);
}

// Replaces the cover form inside the holder. It does nothing before the form has been presented.
void PublishedMetadataErrataDialog::presentCover() {
    if (!coverHolder_ || !data_) return;
    auto* layout = coverHolder_->layout();
    // takeAt hands over the layout item, which is deleted here. The widget goes later, since the
    // click that led here may come from the very form being removed.
    while (auto* item = layout->takeAt(0)) {
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    QWidget* image = nullptr;
    // A fresh pick wins over the stored cover, and the stored one is left out once it has been
    // cleared; with neither, image stays null.
    if (pickedCover_) {
        image = new spectrum_editor::views::library::CoverImageView(QImage::fromData(pickedCover_->bytes));
    } else if (storedCoverUrl_ && !coverCleared_) {
        image = new StoredCoverImage(*storedCoverUrl_);
    }
    QPointer<PublishedMetadataErrataDialog> self(this);
    // Whether a cover exists is read from themeImage and not from the signed address, so a cover
    // that could not be signed still counts as existing. Both callbacks ignore clicks while a save
    // runs or after the dialog is gone.
    layout->addWidget(new spectrum_editor::views::library::PublishedMetadataErrataForm(
        {.image = image,
         .hasExistingCover = data_->themeImage && !data_->themeImage->trimmed().isEmpty(),
         .cleared = coverCleared_,
         .onPick =
             [self] {
                 if (self && !self->saving_)
                     platform::async::startDetached(self->pickCover(), QStringLiteral("PublishedMetadataErrataDialog.pickCover"));
             },
         .onClear =
             [self] {
                 if (self && !self->saving_) self->clearCover();
             }}));
}

// Opens the picker and takes over its picture. Each outcome other than a readable picture leaves
// the current cover as it was.
QCoro::Task<> PublishedMetadataErrataDialog::pickCover() {
    QPointer<PublishedMetadataErrataDialog> self(this);
    const auto service = container_.read(spectrumCoverMediaServiceProvider);
    const MediaPickResult result = co_await service->pickImage(this);
    if (!self) co_return;
    switch (result.kind) {
    case MediaPickResult::Kind::cancelled:
        co_return;
    case MediaPickResult::Kind::unsupported:
        publish::showPlainToast(this, QStringLiteral("当前运行环境不支持图片选择"));
        co_return;
    case MediaPickResult::Kind::failed:
        publish::showWarningToast(this, QStringLiteral("图片选择出错"),
                                  result.error ? account::sign_in::failureText(result.error) : QString());
        co_return;
    case MediaPickResult::Kind::picked:
        break;
    }
    // A pick can succeed and still bring no bytes, for which there is nothing to preview or
    // upload.
    if (!result.file || result.file->bytes.isEmpty()) {
        publish::showWarningToast(this, QStringLiteral("未能读取所选图片"));
        co_return;
    }
    // A pick cancels an earlier clear, just as clearCover drops an earlier pick, so the two do not
    // hold together.
    pickedCover_ = result.file;
    coverCleared_ = false;
    presentCover();
}

void PublishedMetadataErrataDialog::clearCover() {
    pickedCover_.reset();
    coverCleared_ = true;
    presentCover();
}

// Answers with three kinds of value: an empty string removes the cover, a text is the address to
// publish, and nullopt means the publishing must stop, either after a toast or because the dialog
// is gone.
QCoro::Task<std::optional<QString>> PublishedMetadataErrataDialog::resolveCoverUrl() {
    if (coverCleared_) co_return QString();
    if (!pickedCover_) co_return data_->themeImage.value_or(QString());
    const auto id = data_->spectrum->id();
    if (!id) {
        publish::showWarningToast(this, QStringLiteral("题谱信息未就绪，无法上传封面"));
        co_return std::nullopt;
    }
    QPointer<PublishedMetadataErrataDialog> self(this);
    const auto service = container_.read(spectrumCoverMediaServiceProvider);
    const auto uploaded = co_await service->uploadCover(*id, *pickedCover_);
    if (!self) co_return std::nullopt;
    // A blank address counts as a failed upload; passing it on would read as a removed cover.
    if (uploaded && !uploaded->trimmed().isEmpty()) co_return uploaded;
    publish::showWarningToast(this, QStringLiteral("封面上传失败，请重试"));
    co_return std::nullopt;
}

// Keeps the flag and the buttons in step. Every path of handleSave that leaves the dialog open
// after setting it has to reset it, or the buttons stay disabled.
void PublishedMetadataErrataDialog::setSaving(bool saving) {
    saving_ = saving;
    if (save_) {
        save_->setText(saving ? QStringLiteral("发布中...") : QStringLiteral("发布勘误"));
        save_->setEnabled(!saving);
    }
    if (cancel_) cancel_->setEnabled(!saving);
}

// Validates, looks for changes, resolves the cover and publishes, in that order, so an empty title
// or an unchanged form costs no upload and no request.
QCoro::Task<> PublishedMetadataErrataDialog::handleSave() {
    if (saving_ || !data_) co_return;
    QPointer<PublishedMetadataErrataDialog> self(this);
    const auto& data = *data_;
    // The trimmed title is both compared and sent, so spaces added around an unchanged title are
    // not a change.
    const QString title = data.titleController->text().trimmed();
    if (title.isEmpty()) {
        publish::showWarningToast(this, QStringLiteral("题谱标题不能为空"));
        co_return;
    }
    const std::string descriptionJson = descriptionJsonOf(*data.descriptionController);
    const bool descriptionChanged = descriptionJson != data.baselineDescriptionJson;
    // An untouched plain-text description goes back exactly as stored.
    const QString description = data.descriptionWasPlainText && !descriptionChanged
                                    ? data.spectrum->description()
                                    : QString::fromStdString(descriptionJson);
    // Any pick or clear counts as a change; the picture itself is not compared with the stored
    // one.
    const bool coverChanged = pickedCover_.has_value() || coverCleared_;
    const bool titleChanged = title != data.spectrum->spectrumName();
    if (!titleChanged && !descriptionChanged && !coverChanged) {
        publish::showPlainToast(this, QStringLiteral("没有检测到可发布的题谱信息变更"));
        co_return;
    }
    // Set before the first wait, so a second click returns at the top of this method.
    setSaving(true);
    auto& container = container_;
    const auto productId = productId_;
    try {
        // An untouched cover goes back as stored, none included; a failed
        // upload has shown its toast already.
        std::optional<QString> cover = data.themeImage;
        if (coverChanged) {
            cover = co_await resolveCoverUrl();
            if (!self) co_return;
            if (!cover) {
                setSaving(false);
                co_return;
            }
        }
        const auto& loaded = *data_->spectrum;
        // The request carries the whole spectrum: the three edited fields are replaced and the
        // nodes, their order and the solution flows are taken over from the loaded one. Absent
        // solution flows are sent as an empty list.
        const auto edited = loaded.copyWith(
            {.spectrumName = title,
             .description = description,
             .themeImage = cover ? protocol::models::Replace<QString>(*cover) : protocol::models::Replace<QString>(std::nullopt),
             .nodes = std::vector(loaded.nodes()),
             .rootNodeOrder = std::vector(loaded.rootNodeOrder()),
             .solutionFlows = loaded.solutionFlows().value_or(std::vector<models::Ptr<models::SolutionFlow>>{})});
        auto& client = *container.read(app::state::clientProvider);
        const auto result = co_await client.spectrumProduct().publishErrata(
            models::PublishErrataRequest::create({.spectrumProductId = productId, .spectrum = edited}));
        if (!self) co_return;
        if (result->success()) {
            // The cached lists and the mind map may still hold the old title, description or
            // cover, so they are invalidated before the dialog closes.
            container.invalidate(state::authorSpectrumIndexProvider);
            container.invalidate(editor::productMindMapProvider(productId));
            container.invalidate(state::productionSpectrumsProvider);
            state::runCommerceInvalidations(container);
            // Videos still being checked mean the correction was accepted but is not finished, so
            // the toast says it was submitted instead of successful.
            const bool videos = result->pendingVideoJobIds() && !result->pendingVideoJobIds()->empty();
            publish::showPlainToast(this, videos ? QStringLiteral("题谱信息勘误已提交，媒体审核中")
                                                 : QStringLiteral("题谱信息勘误成功"));
            ui::closeModalOf(this);
            // Closing may already have destroyed the dialog, so self is tested once more.
            if (self) setSaving(false);
            co_return;
        }
        if (result->errorCode() == models::PublishErrorCode::contentModerationRejected) {
            // The rejection is explained in a dialog above this one, which stays open; the buttons
            // are released afterwards and the author can go on from the same texts.
            co_await publish::showErrataModerationRejectedDialog(this, container, result, edited, false);
            if (self) setSaving(false);
            co_return;
        }
        publish::showWarningToast(this, result->errorMessage().value_or(QStringLiteral("发布勘误失败")));
        setSaving(false);
    } catch (...) {
        // An error that arrives after closing is dropped, as there is no dialog left to show it
        // on.
        if (!self) co_return;
        app::dialogs::reportError(std::current_exception(), QStringLiteral("PublishedMetadataErrataDialog.handleSave"),
                                  app::dialogs::ErrorDisplayMode::toast, this);
        setSaving(false);
    }
}

QCoro::Task<> showPublishedMetadataErrataDialog(QWidget* context, platform::state::Container& container,
                                                std::int64_t spectrumProductId) {
    // Finishes when showAppDialog does. The container is captured by reference and has to outlive
    // the dialog that works with it.
    co_await app::dialogs::showAppDialog(
        [&container, spectrumProductId] { return new PublishedMetadataErrataDialog(container, spectrumProductId); },
        context);
}

}  // namespace library::pages
