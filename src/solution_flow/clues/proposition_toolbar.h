#pragma once

#include "content/toolbar/clue_row_factory.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace platform::richtext {
class RichTextController;
}
namespace platform::ui {
class Button;
}

// The clue row under a rich field's toolbar: "插入线索" opens the clue panel,
// "在光标处插入空线索" creates an empty clue at the caret, and the help card
// says why clues are worth it. The panel is the inline clue picker for a
// field of the flow editor, else the list of existing clues.
namespace solution_flow::clues {

using content::toolbar::ClueRecord;
using content::toolbar::PropositionEditingContext;

class PropositionToolbar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Inputs {
        bool expanded = false;
        std::function<void()> onToggle;
        std::shared_ptr<const PropositionEditingContext> context;
        QString helpText;
    };
    explicit PropositionToolbar(Inputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* disclosure() const { return disclosure_; }
    [[nodiscard]] platform::ui::Button* insertEmptyButton() const { return insertEmpty_; }

private:
    Inputs inputs_;
    QWidget* disclosure_;
    platform::ui::Button* insertEmpty_;
};

// The existing clues of a plain node editor: a tap puts one at the field's
// selection; "全量插入" puts all of them, in order.
class ExistingPropositionInsertList : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ExistingPropositionInsertList(std::shared_ptr<platform::richtext::RichTextController> controller,
                                  std::vector<ClueRecord> propositions, QWidget* parent = nullptr);
    [[nodiscard]] QWidget* insertAllLink() const { return insertAll_; }
    void rebuild();

private:
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    std::vector<ClueRecord> propositions_;
    QWidget* insertAll_ = nullptr;
    QWidget* rows_ = nullptr;
};

// The clue's embed in place of the field's selection (or before the final
// line break without one), the caret right after it.
void insertPropositionIntoController(platform::richtext::RichTextController& controller, const ClueRecord& clue);

// The row with its panel: what the toolbars show under their buttons.
[[nodiscard]] QWidget* buildClueRow(const content::toolbar::ClueRowInputs& inputs);

}  // namespace solution_flow::clues
