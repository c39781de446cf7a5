#pragma once

#include "node_editor/actions/media_picker.h"
#include "platform/ui/dialog.h"
#include "protocol/models/spectrum.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
}
namespace library::state {
class TextFieldController;
}

// "修改基本信息": corrects the title, description and cover of a published
// spectrum as an errata of its product, without opening the editor.
namespace library::pages {

class SpectrumDescriptionEditor;

// What the dialog edits, as loaded.
struct PublishedMetadataErrataData {
    protocol::models::Ptr<protocol::models::Spectrum> spectrum;
    std::shared_ptr<state::TextFieldController> titleController;
    std::shared_ptr<platform::richtext::RichTextController> descriptionController;
    // The Delta ops JSON of the description as loaded.
    std::string baselineDescriptionJson;
    bool descriptionWasPlainText = false;
    std::optional<QString> themeImage;
};

class PublishedMetadataErrataDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    PublishedMetadataErrataDialog(platform::state::Container& container, std::int64_t spectrumProductId,
                                  QWidget* parent = nullptr);
    ~PublishedMetadataErrataDialog() override;

    // The save button's action; a second press while saving does nothing.
    QCoro::Task<> handleSave();
    QCoro::Task<> pickCover();
    void clearCover();

    [[nodiscard]] bool isLoading() const { return !loaded_; }
    [[nodiscard]] const std::optional<PublishedMetadataErrataData>& data() const { return data_; }
    [[nodiscard]] bool isSaving() const { return saving_; }
    [[nodiscard]] bool coverCleared() const { return coverCleared_; }
    [[nodiscard]] const std::optional<node_editor::actions::PickedMediaFile>& pickedCover() const { return pickedCover_; }
    [[nodiscard]] platform::ui::Button* saveButton() const { return save_; }
    [[nodiscard]] SpectrumDescriptionEditor* editor() const { return editor_; }

private:
    QCoro::Task<> loadData();
    // The cover value to send: "" when cleared, the stored one when
    // untouched, else the uploaded address; none once a failure was shown.
    QCoro::Task<std::optional<QString>> resolveCoverUrl();
    void present();
    void presentCover();
    void setSaving(bool saving);

    platform::state::Container& container_;
    std::int64_t productId_;
    bool loaded_ = false;
    std::exception_ptr loadError_;
    std::optional<PublishedMetadataErrataData> data_;
    bool saving_ = false;
    std::optional<node_editor::actions::PickedMediaFile> pickedCover_;
    bool coverCleared_ = false;
    // The shown cover: the stored one's signed address, or the picked bytes.
    std::optional<QString> storedCoverUrl_;
    SpectrumDescriptionEditor* editor_ = nullptr;
    QWidget* coverHolder_ = nullptr;
    platform::ui::Button* cancel_ = nullptr;
    platform::ui::Button* save_ = nullptr;
};

// Opens the dialog over `context` for the product; done when it closes.
QCoro::Task<> showPublishedMetadataErrataDialog(QWidget* context, platform::state::Container& container,
                                                std::int64_t spectrumProductId);

}  // namespace library::pages
