#pragma once

#include "admin/ai_debug/admin_ai_debug_state.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::ui {
class Button;
class Checkbox;
class Label;
class TextArea;
class TextField;
}  // namespace platform::ui

namespace admin {

class AiDebugStatusBox;
class PromptEditor;

// "父节点上下文导出", the last block of the AI debugging page's control
// column: the spectrum id and parent node fields, the checkbox, the three
// buttons, the node list and the exported context with its editable
// prompt. A view over the page's state; the page runs the actions.
class AiPromptContextPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AiPromptContextPanel(QWidget* parent = nullptr);

    void refresh(const AdminAiDebugPageState& state);

    [[nodiscard]] platform::ui::TextField* spectrumIdField() const { return spectrumId_; }
    [[nodiscard]] platform::ui::TextField* parentNodeField() const { return parentNode_; }
    [[nodiscard]] platform::ui::TextArea* instructionField() const { return instruction_; }
    [[nodiscard]] PromptEditor* promptEditor() const { return prompt_; }

signals:
    void listPressed();
    void exportPressed();
    void copyPressed();
    void includeProblemContentsChanged(bool include);
    void resetPressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::ui::TextField* spectrumId_;
    platform::ui::TextField* parentNode_;
    platform::ui::Checkbox* include_;
    platform::ui::Button* listButton_;
    platform::ui::Button* exportButton_;
    platform::ui::Button* copyButton_;
    QWidget* instructionBox_;
    platform::ui::TextArea* instruction_;
    QWidget* nodesBox_;
    platform::ui::Label* nodeLines_;
    AiDebugStatusBox* promptBox_;
    AiDebugStatusBox* copyBox_;
    QWidget* result_;
    AiDebugStatusBox* summaryBox_;
    platform::ui::Label* warnings_;
    platform::ui::Button* resetButton_;
    PromptEditor* prompt_;
};

}  // namespace admin
