#pragma once

#include "platform/ui/dialog.h"
#include "protocol/models/editing_sync.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::state {
class Container;
class ProviderWatcher;
class Subscription;
}
namespace platform::ui {
class Button;
}

namespace library::pages {

// "合并题谱": one new draft out of two or more of the author's drafts, with
// its own name, description and cover and one of two layouts. Sources that
// leave the library while the dialog is open leave the selection.
class MergeSpectrumsDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    MergeSpectrumsDialog(platform::state::Container& container, std::optional<std::int64_t> initialSpectrumId,
                         QWidget* page, QWidget* parent = nullptr);
    ~MergeSpectrumsDialog() override;

    void toggleMergeSource(std::int64_t spectrumId, bool selected);
    void chooseLayout(protocol::models::SpectrumMergeLayout layout);
    QCoro::Task<> merge();

    [[nodiscard]] const std::vector<std::int64_t>& selectedSourceIds() const { return selected_; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return errorText_; }
    [[nodiscard]] platform::ui::Button* mergeButton() const { return merge_; }
    // The selected ids that are ids of the list's entries, in selection order.
    [[nodiscard]] std::vector<std::int64_t> effectiveSelection() const;

private:
    void present();
    void prune();
    void fail(const QString& message);

    platform::state::Container& container_;
    QPointer<QWidget> page_;
    std::vector<std::int64_t> selected_;
    protocol::models::SpectrumMergeLayout layout_ = protocol::models::SpectrumMergeLayout::groupBySpectrum;
    std::optional<QString> errorText_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QWidget* listArea_ = nullptr;
    QWidget* form_ = nullptr;
    platform::ui::Button* merge_ = nullptr;
    bool merging_ = false;
};

QCoro::Task<> showMergeSpectrumsDialog(QWidget* page, platform::state::Container& container,
                                       std::optional<std::int64_t> initialSpectrumId);

}  // namespace library::pages
