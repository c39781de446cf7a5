#pragma once

#include "platform/richtext/delta.h"
#include "platform/ui/dialog.h"
#include "solution_flow/model/flow_records.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}  // namespace platform::richtext
namespace platform::ui {
class Button;
class TextField;
}  // namespace platform::ui

// The two dialogs that edit one clue: the quick title "填写线索标题" and the
// full content editor "编辑线索". Neither changes the flow; they hand their
// result to the caller.
namespace solution_flow::clues {

using platform::richtext::Delta;

// The one-line title field. "确认" (or Enter) submits the trimmed title as a
// document and closes once the submission is done; "完整编辑" submits,
// closes, then hands the clue with that content to the full editor.
class PropositionTitleEditor : public platform::ui::Dialog {
    Q_OBJECT

public:
    struct Inputs {
        model::PropositionPtr proposition;
        std::function<QCoro::Task<>(Delta)> onSubmit;
        std::function<QCoro::Task<>(model::PropositionPtr)> onOpenFullEditor;
    };
    explicit PropositionTitleEditor(Inputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::TextField* field() const { return field_; }
    [[nodiscard]] platform::ui::Button* confirmButton() const { return confirm_; }
    [[nodiscard]] platform::ui::Button* fullEditButton() const { return fullEdit_; }

    // The field's text as the submitted document: empty for a blank title.
    [[nodiscard]] Delta submittedDocument() const;

private:
    QCoro::Task<> submit(bool thenFullEdit);

    Inputs inputs_;
    platform::ui::TextField* field_;
    platform::ui::Button* confirm_;
    platform::ui::Button* fullEdit_;
    bool busy_ = false;
};

// The clue's content: a formula button, and the editor on a copy of the
// document that takes pasted formulas only.
class PropositionContentEditor : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PropositionContentEditor(std::shared_ptr<platform::richtext::RichTextController> controller,
                                      QWidget* parent = nullptr);
    [[nodiscard]] platform::richtext::RichTextEditor* editor() const { return editor_; }
    [[nodiscard]] QWidget* formulaButton() const { return formula_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    platform::richtext::RichTextEditor* editor_;
    QWidget* formula_;
};

// "编辑线索": "保存" closes with the edited document, anything else with none.
class PropositionContentDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    // `result` receives the document on "保存".
    PropositionContentDialog(const Delta& initial, std::shared_ptr<std::optional<Delta>> result,
                             QWidget* parent = nullptr);
    ~PropositionContentDialog() override;

    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& controller() const {
        return controller_;
    }
    [[nodiscard]] PropositionContentEditor* contentEditor() const { return editor_; }
    [[nodiscard]] platform::ui::Button* saveButton() const { return save_; }

private:
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    std::shared_ptr<std::optional<Delta>> result_;
    PropositionContentEditor* editor_;
    platform::ui::Button* save_;
};

}  // namespace solution_flow::clues
