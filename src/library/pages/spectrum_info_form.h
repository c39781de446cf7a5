#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}

namespace library::pages {

class SpectrumDescriptionEditor;

// The cover of the dialog's spectrum (`spectrumId`, none for a new one): a
// skeleton while spectrumHeaderImageProvider loads, the failure, else the
// 16:9 preview with an edit button that picks a new picture; the picture
// waits in the provider until the dialog's confirm action uploads it.
class SpectrumHeaderImageField : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SpectrumHeaderImageField(platform::state::Container& container, std::optional<std::int64_t> spectrumId,
                             QWidget* parent = nullptr);

    static constexpr auto kEditButtonKey = "spectrum_header_image_edit_button";

private:
    void present();
    void show(QWidget* content);

    platform::state::Container& container_;
    std::optional<std::int64_t> spectrumId_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QWidget* content_ = nullptr;
};

// Picks a picture for the header image of `spectrumId`: sized before it is
// read, so a file over the upload limit shows the size-limit dialog and
// stays unread. True when a picture is now pending.
QCoro::Task<bool> pickSpectrumHeaderImage(QWidget* context, platform::state::Container& container,
                                          std::optional<std::int64_t> spectrumId);

// The basic information of a spectrum over its dialog state
// (editSpectrumDialogProvider of `spectrumId`): the header image field,
// "题谱名称" and "题谱描述".
class SpectrumInfoForm : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Options {
        std::optional<std::int64_t> spectrumId;
        QString nameFieldKey;
        QString descriptionEditorKey;
        bool scrollable = true;
    };
    SpectrumInfoForm(platform::state::Container& container, Options options, QWidget* parent = nullptr);

    // Null until the dialog state has loaded.
    [[nodiscard]] SpectrumDescriptionEditor* editor() const { return editor_; }

private:
    void present();
    void show(QWidget* content);

    platform::state::Container& container_;
    Options options_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QWidget* content_ = nullptr;
    SpectrumDescriptionEditor* editor_ = nullptr;
    // The controllers the editor shows, so a rebuild with the same ones keeps it.
    const void* shownTitle_ = nullptr;
};

}  // namespace library::pages
