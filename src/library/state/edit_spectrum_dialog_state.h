#pragma once

#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "platform/state/observer_list.h"
#include "protocol/models/spectrum.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
}

namespace library::state {

// A one-line text being edited (the spectrum's title), shared by the dialog's
// field and the actions that read it. Disposed with the dialog state.
class TextFieldController {
public:
    explicit TextFieldController(QString text = {}) : text_(std::move(text)) {}

    [[nodiscard]] const QString& text() const { return text_; }
    // Ignored once disposed.
    void setText(QString text);
    [[nodiscard]] platform::state::Subscription addListener(std::function<void(const QString&)> listener);
    void dispose();
    [[nodiscard]] bool isDisposed() const { return disposed_; }

private:
    QString text_;
    platform::state::ObserverList<const QString&> listeners_;
    bool disposed_ = false;
};

// What the basic-information dialog edits: the spectrum (none for a new
// one), its cover key, the title and the description. It owns both
// controllers; they are disposed when the state is.
struct EditSpectrumDialogState {
    protocol::models::Ptr<protocol::models::Spectrum> spectrum;
    std::optional<QString> themeImage;
    std::shared_ptr<TextFieldController> titleController;
    std::shared_ptr<platform::richtext::RichTextController> descriptionController;

    friend bool operator==(const EditSpectrumDialogState&, const EditSpectrumDialogState&) = default;
};

// The dialog state for a spectrum of the list, or a new one (no id). It
// watches the list, so every change of the list builds it afresh, with new
// controllers. An id the list does not hold fails with a state error.
class EditSpectrumDialogNotifier final
    : public platform::state::FamilyAsyncNotifier<EditSpectrumDialogState, std::optional<std::int64_t>> {
public:
    QCoro::Task<EditSpectrumDialogState> build() override;
};

// A picture to show in the header: one at an address, or bytes in memory.
struct SpectrumHeaderImage {
    std::optional<QString> url;
    QByteArray bytes;
    friend bool operator==(const SpectrumHeaderImage&, const SpectrumHeaderImage&) = default;
};

struct SpectrumHeaderImageState {
    std::optional<SpectrumHeaderImage> image;
    std::optional<QString> url;
    bool isUploading = false;

    [[nodiscard]] SpectrumHeaderImageState withImage(std::optional<SpectrumHeaderImage> next) const;
    [[nodiscard]] SpectrumHeaderImageState withUploading(bool uploading) const;
    friend bool operator==(const SpectrumHeaderImageState&, const SpectrumHeaderImageState&) = default;
};

// The picture the author picked and that is not uploaded yet.
struct PendingCover {
    QByteArray bytes;
    QString fileName;
    QString contentType;
};

// What an upload of the picked cover tells the author who asked for it.
// Every callback is optional; `stillShown` is asked once the picture is
// stored, and a view that is gone keeps the cover from being stored.
struct CoverUploadFeedback {
    std::function<void(const QString& description)> failed;
    std::function<void()> uploaded;
    std::function<bool()> stillShown;
};

// The dialog's header picture: the cover's signed address when the spectrum
// has one (none while nobody is signed in), and the picked picture that
// waits for its upload.
class SpectrumHeaderImageNotifier final
    : public platform::state::FamilyAsyncNotifier<SpectrumHeaderImageState, std::optional<std::int64_t>> {
public:
    QCoro::Task<SpectrumHeaderImageState> build() override;

    [[nodiscard]] const std::optional<PendingCover>& pendingCover() const { return pendingCover_; }
    // Shows the picked picture in memory until it is uploaded.
    void setPendingCover(PendingCover cover);
    void clearPendingCover();
    void setUploading(bool uploading);
    // After an upload: the fresh signed address of the stored cover, not
    // uploading; the shown picture stays the picked one.
    void setUploaded(std::optional<QString> signedUrl);

    // Uploads the picked picture for `spectrum`, else the spectrum of this
    // dialog's state: asks for a signed address, sends one PUT with the
    // picture's "Content-Type", and answers the address without its query,
    // the cover to store. None when nothing was picked (no feedback) or the
    // upload failed (`failed` told why). A failure of the server's calls
    // other than the transfer's reaches the caller. The signed address never
    // reaches a log or the feedback. The caller keeps this notifier alive
    // until the task ends.
    QCoro::Task<std::optional<QString>> uploadPendingCover(protocol::models::Ptr<protocol::models::Spectrum> spectrum,
                                                           CoverUploadFeedback feedback);

private:
    std::optional<PendingCover> pendingCover_;
};

extern const platform::state::Family<std::optional<std::int64_t>,
                                     platform::state::AsyncNotifierProvider<EditSpectrumDialogNotifier>>
    editSpectrumDialogProvider;
extern const platform::state::Family<std::optional<std::int64_t>,
                                     platform::state::AsyncNotifierProvider<SpectrumHeaderImageNotifier>>
    spectrumHeaderImageProvider;

}  // namespace library::state
