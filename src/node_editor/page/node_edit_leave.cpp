/*
 * Decides whether a node editor may be left while media uploads are unfinished, and finds the id
 * of the spectrum in edit. The check reads the upload list, asks the author only if something is
 * still running or waiting, and turns the answer into two flags. Leaving itself is up to the
 * caller, who also supplies the spectrum id that a discard is given.
 */
#include "node_editor/page/node_edit_leave.h"

#include "content/media/pending_media_notifier.h"
#include "platform/state/container.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace node_editor {

namespace ui = platform::ui;
using content::media::PendingMediaStatus;

namespace {

// The choices pass through the dialog as ints, so the buttons and the tests on the answer must use
// the same values.
enum class AbandonUploadChoice { cancel, leaveAndDiscard, leaveAndKeep };

// Uploads that are ready but not started count as running too; those in any other status hold
// nobody back.
bool uploadsRunning(platform::state::Container& container) {
    const auto& uploads = container.read(content::media::pendingMediaProvider).uploads;
    return std::any_of(uploads.begin(), uploads.end(), [](const auto& upload) {
        return upload.status == PendingMediaStatus::uploading || upload.status == PendingMediaStatus::readyToUpload;
    });
}

}  // namespace

std::int64_t resolveEditSpectrumId(platform::state::Container& container, const editor::PreviewContentArgs& args) {
    const auto init = container.read(editor::editMindmapInitProvider);
    if (const auto* loaded = init.valueOrNull(); loaded && loaded->record) {
        const std::optional<std::int64_t> id = loaded->record->spectrumId();
        // An id of 0 on the record counts as none: with 0 there and 42 on the spectrum in edit,
        // the result is 42.
        if (id && *id) return *id;
    }
    const auto edit = container.read(editor::editMindmapProvider);
    if (const auto* state = edit.valueOrNull(); state && state->spectrum() && state->spectrum()->id())
        return *state->spectrum()->id();
    return args.spectrumId;
}

QCoro::Task<PendingUploadLeaveCheck> checkPendingUploadsBeforeLeave(QPointer<QWidget> context,
                                                                    platform::state::Container& container,
                                                                    std::int64_t spectrumId) {
    if (!uploadsRunning(container)) co_return PendingUploadLeaveCheck{};
    // With no widget left to ask on, the answer is to stay and keep the uploads.
    if (!context) co_return PendingUploadLeaveCheck{.mayLeave = false, .keepUploads = true};
    const auto answer = co_await ui::showDialog(context, [] {
        auto* dialog = new ui::Dialog(QString::fromUtf16(kUploadsRunningTitle), QString::fromUtf16(kUploadsRunningText));
        dialog->setObjectName(QStringLiteral("pending-uploads-leave-dialog"));
        dialog->setActionsAxis(Qt::Vertical);
        dialog->addCloseAction(QString::fromUtf16(kKeepEditing), ui::ButtonVariant::outline,
                               int(AbandonUploadChoice::cancel));
        dialog->addCloseAction(QString::fromUtf16(kLeaveAndDiscard), ui::ButtonVariant::destructive,
                               int(AbandonUploadChoice::leaveAndDiscard));
        dialog->addCloseAction(QString::fromUtf16(kLeaveAndKeep), ui::ButtonVariant::primary,
                               int(AbandonUploadChoice::leaveAndKeep));
        return dialog;
    });
    // An invalid answer means no button was chosen and is treated like the choice to stay.
    if (!answer.isValid() || answer.toInt() == int(AbandonUploadChoice::cancel))
        co_return PendingUploadLeaveCheck{.mayLeave = false, .keepUploads = true};
    if (answer.toInt() == int(AbandonUploadChoice::leaveAndKeep)) co_return PendingUploadLeaveCheck{};
    co_await container.read(content::media::pendingMediaProvider.notifier())->discardPendingUploads(spectrumId);
    // The page may have gone while the discard was awaited; the guarded pointer is then null and
    // the caller is told not to leave.
    co_return PendingUploadLeaveCheck{.mayLeave = static_cast<bool>(context), .keepUploads = false};
}

}  // namespace node_editor
