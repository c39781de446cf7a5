#pragma once

#include "learning/page/learning_prompts.h"

#include <QPointer>
#include <QWidget>

namespace learning::page {

// The learning prompts as the kit's dialogs and toasts over the view's
// overlay host. A view that went away shows nothing: its dialogs answer no.
class WidgetLearningPrompts final : public LearningPrompts {
public:
    explicit WidgetLearningPrompts(QWidget* view) : view_(view) {}

    QCoro::Task<std::optional<QString>> showRestrictionDialog(RestrictionNotice notice) override;
    QCoro::Task<bool> askStartChallenge() override;
    QCoro::Task<> showLearningCompleted(bool review) override;
    QCoro::Task<bool> askResetChallenge() override;
    void toast(const QString& title, const QString& description) override;
    void openSectionPage(protocol::models::Ptr<protocol::models::ViewerNodeView> section,
                         std::int64_t learningSpectrumId) override;

private:
    QPointer<QWidget> view_;
};

// The dialogs' contents, for the prompts and for renders.
[[nodiscard]] QWidget* restrictionDialog(const RestrictionNotice& notice);
[[nodiscard]] QWidget* startChallengeDialog();
[[nodiscard]] QWidget* learningCompletedDialog(bool review);
[[nodiscard]] QWidget* challengeCompletedDialog();
// The section read over the page: its lecture card, the back button and
// the title in the card's header.
[[nodiscard]] QWidget* sectionPage(const protocol::models::Ptr<protocol::models::ViewerNodeView>& section,
                                   std::int64_t learningSpectrumId);

// Registers the widget prompts as the learning engine's.
void installLearning();

}  // namespace learning::page
