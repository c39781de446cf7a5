#pragma once

#include "learning/page/restriction_notice.h"
#include "protocol/models/learning.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace app::dialogs {
class PageContext;
}

// Everything the learning engine shows, so that the engine stays without
// widgets: the widget form builds dialogs and toasts (learning_prompts), a
// test double records what was asked and answers as scripted.
namespace learning::page {

namespace models = protocol::models;

class LearningPrompts {
public:
    virtual ~LearningPrompts() = default;

    // The notice's buttons: the outlined secondary (when given), then the
    // primary; every one closes it, as does a tap outside. Gives the label
    // pressed, none for a tap outside.
    virtual QCoro::Task<std::optional<QString>> showRestrictionDialog(RestrictionNotice notice) = 0;
    // "学习完成" when the walk has nothing left: true only for "开始挑战".
    virtual QCoro::Task<bool> askStartChallenge() = 0;
    // "学习完成" with one "确定"; a tap outside does not close it.
    virtual QCoro::Task<> showLearningCompleted(bool review) = 0;
    // "挑战完成": true only for "重置".
    virtual QCoro::Task<bool> askResetChallenge() = 0;
    virtual void toast(const QString& title, const QString& description) = 0;
    // The section's page for reading, over the page; not awaited.
    virtual void openSectionPage(protocol::models::Ptr<protocol::models::ViewerNodeView> section,
                                 std::int64_t learningSpectrumId) = 0;
};

// The view an operation was started from: "mounted" while its page shows.
// An operation holds it across its waits; none means "no context".
struct LearningContext {
    std::shared_ptr<app::dialogs::PageContext> page;
    std::shared_ptr<LearningPrompts> prompts;

    [[nodiscard]] bool isShown() const;
};
using LearningContextPtr = std::shared_ptr<const LearningContext>;

[[nodiscard]] inline bool isShown(const LearningContextPtr& context) { return context && context->isShown(); }

// The widget form's maker, filled by installLearning(); the reader screens
// build their contexts through learningContextFor.
using LearningPromptsFactory = std::function<std::shared_ptr<LearningPrompts>(QWidget* view)>;
void setLearningPromptsFactory(LearningPromptsFactory factory);
[[nodiscard]] bool hasLearningPromptsFactory();
// The context of a view of the learning page (its WidgetPageContext and the
// installed prompts); fails with a state error before installLearning().
[[nodiscard]] LearningContextPtr learningContextFor(QWidget* view);

}  // namespace learning::page
