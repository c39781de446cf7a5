#pragma once

#include "platform/state/subscription.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform::richtext {
class RichTextEditor;
}
namespace platform::ui {
class Button;
}
namespace content::formulas {
class SymbolInsertButton;
}

namespace node_editor::fields {

// The small toolbar of a field that holds short text and formulas only
// (the final answer): bold, italic, underline and strike (shown selected
// while the whole selection carries them), "清除行内样式", "插入公式" and the
// symbol palette. No to-dos, lists, media or tables. Every button first
// runs `beforeAction`, so that the host can make its field the active one.
class CompactFormatToolbar : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        QPointer<platform::richtext::RichTextEditor> editor;
        std::function<void()> insertFormula;
        std::function<void()> beforeAction;
        // The symbol palette opened or closed.
        std::function<void(bool open)> onPopoverChanged;
    };

    explicit CompactFormatToolbar(Inputs inputs, QWidget* parent = nullptr);

    // The four style toggles in order: bold, italic, underline, strike.
    [[nodiscard]] const std::vector<platform::ui::Button*>& styleButtons() const { return toggles_; }
    [[nodiscard]] platform::ui::Button* clearButton() const { return clear_; }
    [[nodiscard]] platform::ui::Button* formulaButton() const { return formula_; }
    [[nodiscard]] content::formulas::SymbolInsertButton* symbolButton() const { return symbol_; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void toggleStyle(const char* attribute);
    void clearInlineStyles();
    void refreshSelected();
    void runBeforeAction() const;

    Inputs inputs_;
    std::vector<platform::ui::Button*> toggles_;
    platform::ui::Button* clear_ = nullptr;
    platform::ui::Button* formula_ = nullptr;
    content::formulas::SymbolInsertButton* symbol_ = nullptr;
    platform::state::Subscription changes_;
};

}  // namespace node_editor::fields
