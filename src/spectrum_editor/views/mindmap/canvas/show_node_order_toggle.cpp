#include "spectrum_editor/views/mindmap/canvas/show_node_order_toggle.h"

#include "platform/state/provider_watcher.h"
#include "platform/ui/card.h"
#include "platform/ui/checkbox.h"
#include "spectrum_editor/session/highlights/show_node_index.h"

#include <QHBoxLayout>

namespace mindmap::canvas {

ShowNodeOrderToggle::ShowNodeOrderToggle(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignCenter);
    // On a card of its own: the switch stands over the map, whose cards
    // would otherwise show through its label.
    auto* card = new platform::ui::Card(this);
    card->setPadding(QMargins(10, 6, 10, 6));
    card->setRadius(8);
    checkbox_ = new platform::ui::Checkbox(QStringLiteral("显示排序"));
    card->setContent(checkbox_);
    row->addWidget(card);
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
