#pragma once

#include "platform/ui/dialog.h"
#include "solution_flow/model/proposition_reference_groups.h"

#include <memory>
#include <optional>

// "删除线索": names the clue, lists every place that still cites it in the
// groups of the reference listing, lets the author jump to one of them, or
// deletes everything in one undoable step.
namespace solution_flow::clues {

struct PropositionDeleteResult {
    enum class Kind { cancel, deleteAll, jump };
    Kind kind = Kind::cancel;
    std::optional<model::PropositionRef> target;  // jump only
};

// One reference row: "· " + the row text, underlined, a button announced as
// "跳转到" + the row text. It paints its text itself: a clue cited dozens of
// times opens a dialog of as many rows, and a label with a layout in each
// made building them cost more than finding the references.
class PropositionReferenceLink : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    PropositionReferenceLink(QString text, QWidget* parent = nullptr);
    [[nodiscard]] const QString& text() const { return text_; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void themeChanged() override;

private:
    QString text_;
    QString shown_;
    mutable QSize hint_;  // measured once per font
};

// The text that names the clue: "（无标题线索）" for a blank title.
[[nodiscard]] QString propositionDeleteMessage(const protocol::models::SolutionProposition& clue);

class PropositionDeleteDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    // `result` receives the answer; left as it is (none) when dismissed.
    PropositionDeleteDialog(const model::FlowPtr& flow, const model::PropositionPtr& clue,
                            const std::vector<model::PropositionRef>& refs,
                            std::shared_ptr<std::optional<PropositionDeleteResult>> result, int screenHeight,
                            QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Button* deleteAllButton() const { return deleteAll_; }
    [[nodiscard]] const std::vector<PropositionReferenceLink*>& links() const { return links_; }
    [[nodiscard]] QWidget* scrollBody() const { return scroll_; }

private:
    void answer(PropositionDeleteResult result);

    std::shared_ptr<std::optional<PropositionDeleteResult>> result_;
    platform::ui::Button* deleteAll_;
    QWidget* scroll_ = nullptr;
    std::vector<PropositionReferenceLink*> links_;
    bool answered_ = false;
};

}  // namespace solution_flow::clues
