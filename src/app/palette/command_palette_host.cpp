#include "app/palette/command_palette_host.h"

#include "app/palette/command_palette.h"
#include "app/palette/meta_shortcut.h"
#include "app/palette/run_workspace_command_action.h"
#include "platform/state/provider_watcher.h"

#include <QApplication>
#include <QResizeEvent>
#include <QShortcut>

namespace app::palette {

CommandPaletteHost::CommandPaletteHost(platform::state::Container& container, QWidget* page, QWidget* parent)
    : QWidget(parent), container_(container),
      palette_(new CommandPalette(initCommandPaletteConfig(metaShortcut(Qt::Key_K)), this)), page_(page) {
    setObjectName(QStringLiteral("command-palette-host"));
    // The focus node, inside the palette so that its opening keys reach it
    // too: it takes the keyboard focus when first shown, so the shortcuts
    // work without a click.
    palette_->setFocusPolicy(Qt::StrongFocus);
    palette_->setChild(page_);
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { build(); });
    watcher_->refresh();
}

CommandPaletteHost::~CommandPaletteHost() = default;

void CommandPaletteHost::build() {
    ++builds_;
    bindings_ = buildCommandShortcutBindings(*watcher_);
    palette_->setItems(buildCommandPaletteItems(container_, this));
    // A command run by one of these may change the registry while its
    // shortcut is still reporting the key: retire them, delete them later.
    for (auto* shortcut : shortcuts_) {
        shortcut->setEnabled(false);
        shortcut->deleteLater();
    }
    shortcuts_.clear();
    for (const auto& [keys, intent] : bindings_) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, intent = intent] {
            RunWorkspaceCommandAction(container_, this).invoke(intent);
        });
        shortcuts_.push_back(shortcut);
    }
}

void CommandPaletteHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    palette_->setGeometry(rect());
}

void CommandPaletteHost::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (focused_) return;
    focused_ = true;
    if (!QApplication::focusWidget() || !isAncestorOf(QApplication::focusWidget()))
        palette_->setFocus(Qt::OtherFocusReason);
}

}  // namespace app::palette
