#pragma once

#include "app/palette/command_palette_items.h"

#include <QWidget>

#include <map>
#include <vector>

class QShortcut;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace app::palette {

class CommandPalette;

// Wraps a page with the workspace's commands: their key combinations, and
// the palette that Ctrl+K (Command+K on macOS) opens. Built again whenever
// the command registry changes; a change of a command's enabled test shows
// in the palette only at the next build.
class CommandPaletteHost : public QWidget {
    Q_OBJECT

public:
    CommandPaletteHost(platform::state::Container& container, QWidget* page, QWidget* parent = nullptr);
    ~CommandPaletteHost() override;

    [[nodiscard]] CommandPalette* palette() const { return palette_; }
    [[nodiscard]] QWidget* page() const { return page_; }
    [[nodiscard]] const std::map<QKeySequence, RunWorkspaceCommandIntent>& bindings() const { return bindings_; }
    [[nodiscard]] int buildCount() const { return builds_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    CommandPalette* palette_;
    QWidget* page_;
    std::map<QKeySequence, RunWorkspaceCommandIntent> bindings_;
    std::vector<QShortcut*> shortcuts_;
    bool focused_ = false;
    int builds_ = 0;
};

}  // namespace app::palette
