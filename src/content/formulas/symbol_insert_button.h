#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace platform::richtext {
class RichTextController;
}
namespace platform::ui {
class Button;
class Popover;
}

namespace content::formulas {

// Inserts `symbol` as plain text over the selection (clamped into the
// document, ordered; with no selection before the final line break) and
// puts the caret right after it. Nothing for a read-only or disposed
// controller.
void insertSymbolAtSelection(platform::richtext::RichTextController& controller, const QString& symbol);

// The "符号" button beside a rich-text field: a popover with the symbol
// palette opens 8 below it, centred; a symbol picked is inserted at the
// controller's selection and closes it; a tap outside closes it too. The
// compact form is an icon button with the tooltip "插入符号". Disabled for
// a read-only controller.
class SymbolInsertButton : public QWidget {
    Q_OBJECT

public:
    struct Options {
        bool iconOnly = true;
        std::function<void()> onDismissed;
        std::function<void()> beforeAction;
        std::function<void(bool)> onOpenChanged;
    };

    SymbolInsertButton(std::shared_ptr<platform::richtext::RichTextController> controller, Options options,
                       QWidget* parent = nullptr);
    // Removed while open: the open flag is cleared and reported.
    ~SymbolInsertButton() override;

    void toggle();
    void close();
    [[nodiscard]] bool isOpen() const { return open_; }
    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    // Made on first use: the toolbars that hold the button are rebuilt on
    // every focus change, and the palette is opened far less often.
    [[nodiscard]] platform::ui::Popover* popover();
    // Follows the controller's read-only flag.
    void refreshEnabled();

private:
    void setOpen(bool open);
    void pick(const QString& symbol);

    std::shared_ptr<platform::richtext::RichTextController> controller_;
    Options options_;
    platform::ui::Button* button_;
    platform::ui::Popover* popover_ = nullptr;
    bool open_ = false;
    bool closingByCode_ = false;
};

}  // namespace content::formulas
