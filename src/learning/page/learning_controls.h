#pragma once

#include "learning/page/learning_page_state.h"
#include "learning/page/learning_prompts.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace platform::ui {
class Button;
}

// The small views of the learning page that press the notifier's
// operations: the self-evaluation row, the continue button, the review
// grant's panel and the degrade banner.
namespace learning::page {

class LearningPageNotifier;

using LearningOperation = std::function<QCoro::Task<>(LearningPageNotifier& notifier, LearningContextPtr context)>;

// Runs `operation` on the learning page's notifier of the container around
// `view`, with the context of the page body around it (else the view's own),
// without waiting; nothing without a container. Failures land in the sink of unawaited tasks, labelled.
void runOnLearningPage(QWidget* view, LearningOperation operation, const char* label);

// "掌握了" (easy), "不太熟练" (good), "没掌握" (wrong), equal widths, enabled
// while nothing loads.
class UnderstandButtonRow : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit UnderstandButtonRow(const LearningPageState& state, QWidget* parent = nullptr);
};

// "继续" (continueOnly: enabled once a self-evaluation draft is set) or
// "做对了，继续"; the press goes to the notifier with what the view was
// built from.
class SingleNextButton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SingleNextButton(const LearningPageState& state, bool continueOnly, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Button* button() const { return button_; }

private:
    platform::ui::Button* button_;
};

// "继续复习" under a flow granted after a wrong review answer.
class ReviewWrongGrantPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ReviewWrongGrantPanel(const LearningPageState& state, QWidget* parent = nullptr);
};

// Whether the banner shows: outside review, at priceUp, limited or depthLimit.
[[nodiscard]] bool showsDegradeNotice(const LearningPageState& state);

// The restriction banner: the notice's message and its "去复习", which
// starts review.
class DegradeNotice : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit DegradeNotice(const LearningPageState& state, QWidget* parent = nullptr);
};

}  // namespace learning::page
