#pragma once

#include "learning/page/learning_page_state.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace platform::state {
class Container;
}

namespace learning::page {

// A final answer that counts: a formula, or text other than line breaks
// and blanks. Line breaks alone, or an image alone, do not.
[[nodiscard]] bool hasMeaningfulAnswerContent(const std::optional<QString>& finalAnswerDelta);

// What the problem view derives from a state on every build.
struct ProblemViewShape {
    bool grantPending = false;
    bool hasPendingDraft = false;
    bool showUnderstandButtons = false;
    bool showFlow = false;
    bool degraded = false;
    bool wide = false;
    bool showStemToggle = false;
    QString modeLabel;
    int problemCount = 0;
    int problemNumber = 1;
    std::optional<QString> problemKey;
};
[[nodiscard]] ProblemViewShape problemViewShapeOf(const LearningPageState& state, double windowWidth);

// Whatever the server has put in front of the reader: a directory's gate,
// or the current node's problem with its stem, answer panel, answer flow
// and the controls that move on. It keeps only whether the stem is
// expanded and whether the answer panel is open; both return to their
// start on a new node or problem.
class LearningProblemView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    LearningProblemView(platform::state::Container& container, LearningPageState state, QWidget* parent = nullptr);
    ~LearningProblemView() override;

    void setState(LearningPageState state);
    [[nodiscard]] const LearningPageState& state() const { return state_; }
    [[nodiscard]] bool stemExpanded() const { return stemExpanded_; }
    [[nodiscard]] bool answerExpanded() const { return answerExpanded_; }
    // The width the layout decision was made for (the window's).
    void setWindowWidthForTest(double width) { windowWidthOverride_ = width; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void bringAnswerIntoViewAfterLayout();
    [[nodiscard]] double windowWidth() const;
    QWidget* buildGate();
    QWidget* buildProblem(const ProblemViewShape& shape);
    QWidget* buildAnswerPanel(const ProblemViewShape& shape);
    QWidget* buildNextStep(const ProblemViewShape& shape);
    QWidget* buildFlowArea(const ProblemViewShape& shape);
    QWidget* buildContentCard();
    QWidget* buildPager(const ProblemViewShape& shape);
    void showErrorAfterFrame(const QString& message);

    platform::state::Container& container_;
    LearningPageState state_;
    QPointer<QWidget> stemBox_;
    QPointer<QWidget> flowArea_;
    bool stemExpanded_ = true;
    bool answerExpanded_ = false;
    // Set by "核对答案" for the rebuild that opens the answer.
    bool revealAnswer_ = false;
    bool shownWide_ = false;
    std::optional<QString> shownProblemKey_;
    std::optional<double> windowWidthOverride_;
    QVBoxLayout* column_;
    QPointer<QWidget> shown_;
};

}  // namespace learning::page
