#pragma once

#include "platform/state/notifier.h"
#include "platform/state/provider.h"
#include "platform/ui/dialog.h"
#include "protocol/models/editing_sync.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/views/library/publish_summary_views.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace platform::async {
class Completion;
}
namespace platform::router {
class Router;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class Button;
class ProgressSpinner;
class ScrollArea;
}
namespace library::pages {
class PublishFeeNotesPanel;
}

// The publish dialog: what will be published, the structure check, the
// editor's readiness, and the publish call with its refusals.
namespace library::publish {

namespace models = protocol::models;

// True while a publish attempt of the open dialog runs; goes with the dialog.
class PublishDialogLoadingNotifier final : public platform::state::Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool loading) { setState(loading); }
};
extern const platform::state::NotifierProvider<PublishDialogLoadingNotifier> publishDialogLoadingProvider;

// Why the spectrum cannot be published now: without an id, or while the
// editor shows this very spectrum and holds work that is not saved and
// synchronised; none otherwise (another spectrum in the editor never blocks).
[[nodiscard]] std::optional<QString> publishDialogBlockReason(platform::state::Container& container,
                                                             std::optional<std::int64_t> spectrumId);

// The four lists a publish changes, refreshed in this order: the index,
// the products, the analytics' products, the draft list.
void refreshAfterPublish(platform::state::Container& container);

// The visible nodes with at least one warning of the node validation, in
// their order, each with every message of its validation.
[[nodiscard]] std::vector<spectrum_editor::views::library::IncompleteNodeEntry> incompleteNodesOf(
    platform::state::Container& container, const models::EditSpectrum& editSpectrum,
    const std::vector<models::Ptr<models::ServerNode>>& visible);

// The refusal text of the data check.
[[nodiscard]] QString dirtyDataToastText(const models::PublishResult& result);

class PublishSpectrumDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    struct Options {
        models::Ptr<models::Spectrum> spectrum;
        std::function<void()> onPublished;
        // The caller's own router (the library page's), kept for locating
        // after this dialog closed.
        QPointer<platform::router::Router> router;
    };

    PublishSpectrumDialog(platform::state::Container& container, Options options, QWidget* parent = nullptr);
    ~PublishSpectrumDialog() override;

    // "确认发布".
    QCoro::Task<> handlePublish();

    [[nodiscard]] platform::ui::Button* confirmButton() const { return confirm_; }
    [[nodiscard]] platform::ui::Button* cancelButton() const { return cancel_; }
    [[nodiscard]] pages::PublishFeeNotesPanel* feeNotes() const { return feeNotes_; }
    // The nodes the dialog counts and checks.
    [[nodiscard]] std::vector<models::Ptr<models::ServerNode>> publishVisibleNodes() const;

private:
    enum class Load { waiting, failed, done };

    void rebuild();
    // The body as tall as its content, up to its limit.
    void fitBody();
    QCoro::Task<> loadEditSpectrum();
    [[nodiscard]] std::optional<std::int64_t> spectrumId() const;
    [[nodiscard]] bool isPublishing() const;
    void setPublishing(bool publishing);
    // Computed once per loaded edit spectrum, never per rebuild.
    const std::vector<spectrum_editor::views::library::IncompleteNodeEntry>& incompleteNodes();
    void openEditorForMarkerIssues();

    platform::state::Container& container_;
    Options options_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::ScrollArea* scroll_;
    platform::ui::Button* cancel_;
    platform::ui::Button* confirm_;
    platform::ui::ProgressSpinner* confirmSpinner_;
    // Kept across rebuilds, so that an opened note stays open.
    pages::PublishFeeNotesPanel* feeNotes_;
    Load load_ = Load::waiting;
    models::Ptr<models::EditSpectrum> editSpectrum_;
    QString loadError_;
    std::shared_ptr<platform::async::Completion> loaded_;
    std::unique_ptr<std::vector<spectrum_editor::views::library::IncompleteNodeEntry>> incomplete_;
};

// Opens the dialog over `context`; done when it closes.
QCoro::Task<> showPublishSpectrumDialog(QWidget* context, platform::state::Container& container,
                                        PublishSpectrumDialog::Options options);

}  // namespace library::publish
