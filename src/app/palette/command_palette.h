#pragma once

#include "app/palette/command_palette_items.h"
#include "app/dialogs/single_child_widget.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QShortcut;

namespace platform::ui {
class ModalRoute;
class TextField;
}  // namespace platform::ui

namespace app::palette {

// The list part of the palette: one row per entry that matches the search,
// the selected one highlighted; Up and Down move, Enter chooses.
class CommandPaletteList : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit CommandPaletteList(QWidget* parent = nullptr);

    void setItems(std::vector<const CommandPaletteItem*> items);
    [[nodiscard]] const std::vector<const CommandPaletteItem*>& items() const { return items_; }
    [[nodiscard]] int selectedIndex() const { return selected_; }
    void moveSelection(int delta);
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] int rowAt(int y) const;

    std::vector<const CommandPaletteItem*> items_;
    int selected_ = 0;
    int first_ = 0;
};

// The palette's panel: the search field over the filtered list.
class CommandPalettePanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    CommandPalettePanel(const CommandPaletteConfig& config, const std::vector<CommandPaletteItem>& items,
                        QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::TextField* searchField() const { return search_; }
    [[nodiscard]] CommandPaletteList* list() const { return list_; }
    // Entries whose label, description or id contains the text (any case).
    void filter(const QString& text);

signals:
    void chosen(const CommandPaletteItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const std::vector<CommandPaletteItem>& items_;
    platform::ui::TextField* search_;
    CommandPaletteList* list_;
};

// The palette over a page: a modal layer opened by its key set or from
// outside (setOpen), closed by Escape, a tap outside, or a chosen entry, with
// a 150 ms linear transition. Choosing an entry closes the palette first and
// then runs the entry.
class CommandPalette : public app::dialogs::SingleChildWidget {
    Q_OBJECT

public:
    CommandPalette(CommandPaletteConfig config, QWidget* parent = nullptr);
    ~CommandPalette() override;

    void setItems(std::vector<CommandPaletteItem> items);
    [[nodiscard]] const std::vector<CommandPaletteItem>& items() const { return items_; }
    [[nodiscard]] const CommandPaletteConfig& config() const { return config_; }

    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] CommandPalettePanel* panel() const;

    // The nearest palette around `widget`, or nullptr: the palette command
    // of the workspace finds its palette this way.
    [[nodiscard]] static CommandPalette* of(const QWidget* widget);

signals:
    void openChanged(bool open);

private:
    void choose(const CommandPaletteItem* item);

    CommandPaletteConfig config_;
    std::vector<CommandPaletteItem> items_;
    QShortcut* openShortcut_;
    QPointer<platform::ui::ModalRoute> route_;
};

// What "global.openCommandPalette" does: opens the palette around `view`;
// false, and nothing else, when there is none.
bool openCommandPaletteAround(const QWidget* view);

}  // namespace app::palette
