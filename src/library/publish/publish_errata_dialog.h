#pragma once

#include "platform/ui/dialog.h"
#include "protocol/models/spectrum.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace app::server {
class ServerClient;
}
namespace editor {
class EditMindmapState;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
}

namespace library::publish {

namespace models = protocol::models;

// The product's current published version: its spectrum's spectrumVersion,
// none when the product or its spectrum is absent.
[[nodiscard]] QCoro::Task<std::optional<std::int64_t>> loadCurrentPublishedVersion(app::server::ServerClient& client,
                                                                                  std::int64_t spectrumProductId);

// The errata's baseline, which only a refresh and a successful errata move.
void setRoutePublishedSpectrumVersion(platform::state::Container& container, std::optional<std::int64_t> version);

// Reloads the errata session from the product, refreshes the spectrum in edit
// and moves the baseline to the reloaded version.
QCoro::Task<> reloadErrataSession(platform::state::Container& container);

// The spectrum an errata sends: the loaded spectrum with the snapshot's
// nodes (copies), root order, and its flows as both problem paths and
// solution flows.
[[nodiscard]] models::Ptr<models::Spectrum> buildErrataSpectrum(const editor::EditMindmapState& state);

// "发布勘误": the facts of the errata session and its baseline against the
// product's current version; before sending it checks the session, the
// baseline, the node drafts, unsaved work and pending media.
class PublishErrataDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    struct Options {
        std::int64_t spectrumProductId = 0;
        // The errata workspace; results that outlive the dialog show there.
        QPointer<QWidget> caller;
        std::function<void()> onDone;
    };

    PublishErrataDialog(platform::state::Container& container, Options options, QWidget* parent = nullptr);
    ~PublishErrataDialog() override;

    QCoro::Task<> handlePublish();
    QCoro::Task<> handleRefreshSession();

    [[nodiscard]] bool isChecking() const { return checking_; }
    [[nodiscard]] bool isBusy() const { return busy_; }
    [[nodiscard]] platform::ui::Button* confirmButton() const { return confirm_; }
    [[nodiscard]] platform::ui::Button* refreshButton() const { return refresh_; }

private:
    // What the last build showed.
    struct Shown {
        models::Ptr<models::Spectrum> spectrum;
        std::optional<QString> stale;
        std::optional<QString> notReady;
    };

    void rebuild();
    QCoro::Task<> loadCurrentVersion();
    void setBusy(bool busy);
    // Why the editor is not ready to send, read now; none when it is.
    [[nodiscard]] std::optional<QString> editorNotReady() const;

    platform::state::Container& container_;
    Options options_;
    platform::state::ProviderWatcher* watcher_;
    QWidget* body_;
    platform::ui::Button* cancel_;
    platform::ui::Button* refresh_;
    platform::ui::Button* confirm_;
    bool busy_ = false;
    bool checking_ = true;
    std::optional<std::int64_t> currentVersion_;
    Shown shown_;
};

// Opens the dialog over `context` (the caller page); done when it closes.
QCoro::Task<> showPublishErrataDialog(QWidget* context, platform::state::Container& container,
                                      std::int64_t spectrumProductId, std::function<void()> onDone = {});

}  // namespace library::publish
