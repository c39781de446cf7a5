#pragma once

#include "content/toolbar/toolbar_icon_button.h"
#include "platform/ui/button.h"

#include <functional>
#include <memory>

namespace platform::richtext {
class RichTextController;
}

namespace content::toolbar {

// "插入公式" with its icon: the formula dialog edits the formula at the caret,
// or inserts a new one at the selection.
class FormulaInsertButton : public platform::ui::Button {
    Q_OBJECT

public:
    explicit FormulaInsertButton(std::shared_ptr<platform::richtext::RichTextController> controller,
                                 QWidget* parent = nullptr);

private:
    std::shared_ptr<platform::richtext::RichTextController> controller_;
};

// The icon-only form of the dense toolbars, with the tooltip "插入公式"; it
// runs `beforeAction` before opening the dialog.
class CompactFormulaButton : public ToolbarIconButton {
    Q_OBJECT

public:
    CompactFormulaButton(std::shared_ptr<platform::richtext::RichTextController> controller,
                         std::function<void()> beforeAction, QWidget* parent = nullptr);

private:
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    std::function<void()> beforeAction_;
};

}  // namespace content::toolbar
