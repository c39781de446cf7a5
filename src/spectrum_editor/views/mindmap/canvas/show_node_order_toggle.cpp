#include "spectrum_editor/views/mindmap/canvas/show_node_order_toggle.h"

#include "platform/state/provider_watcher.h"
#include "platform/ui/checkbox.h"
#include "spectrum_editor/session/highlights/show_node_index.h"

#include <QHBoxLayout>

namespace mindmap::canvas {

ShowNodeOrderToggle::ShowNodeOrderToggle(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignCenter);
    checkbox_ = new platform::ui::Checkbox(QStringLiteral("显示排序"), this);
    row->addWidget(checkbox_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] {
        const bool shown = watcher_->watch(editor::showNodeIndexProvider);
        const QSignalBlocker quiet(checkbox_);
        checkbox_->setChecked(shown);
    });
    watcher_->refresh();
    connect(checkbox_, &platform::ui::Checkbox::toggled, this, [this](bool checked) {
        // The notifier flips the switch; flip it only when it differs.
        if (container_.read(editor::showNodeIndexProvider) != checked) {
            container_.read(editor::showNodeIndexProvider.notifier())->toggle();
        }
    });
}

}  // namespace mindmap::canvas
