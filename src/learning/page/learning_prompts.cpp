/*
 * Keeps one process-wide prompts factory and builds each view's context from it; the factory has
 * to be set first, or the request for a context throws.
 */
#include "learning/page/learning_prompts.h"

#include "app/dialogs/page_context.h"
#include "platform/core/failure.h"

namespace learning::page {

namespace {

// The static inside the function is constructed on first use, so the slot is ready however early
// it is asked for.
LearningPromptsFactory& factorySlot() {
    static LearningPromptsFactory factory;
    return factory;
}

}  // namespace

bool LearningContext::isShown() const { return page && page->isShown(); }

void setLearningPromptsFactory(LearningPromptsFactory factory) { factorySlot() = std::move(factory); }

bool hasLearningPromptsFactory() { return static_cast<bool>(factorySlot()); }

LearningContextPtr learningContextFor(QWidget* view) {
    if (!factorySlot()) throw platform::StateError(QStringLiteral("The learning prompts are not installed."));
    return std::make_shared<const LearningContext>(
        LearningContext{std::make_shared<app::dialogs::WidgetPageContext>(view), factorySlot()(view)});
}

}  // namespace learning::page
