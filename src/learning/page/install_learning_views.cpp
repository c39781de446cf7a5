/*
 * Connects the reader's widgets to registries shared with the rest of the application, so that
 * other code can create them without including these classes. One call registers the learning
 * screen, fills the shared view slots, and hands over the table image factory and the flow embed
 * builders. No widget is built during that call; the stored lambdas build them on demand. It
 * therefore has to run before anything asks for one of these views.
 */
#include "learning/page/install_learning_views.h"

#include "app/router/screen_registry.h"
#include "app/shared_views/shared_view_factories.h"
#include "content/format/media_references.h"
#include "content/format/readonly_delta.h"
#include "learning/page/learning_controls.h"
#include "learning/page/learning_page_body.h"
#include "learning/page/learning_page_notifier.h"
#include "learning/page/reader_spectrum_list.h"
#include "learning/views/readonly_embed_builders.h"
#include "learning/views/readonly_formula_text.h"
#include "learning/views/readonly_rich_content.h"
#include "learning/views/table_image_runs.h"
#include "content/tables/table_image_run_factory.h"
#include "solution_flow/clues/proposition_embed_card.h"
#include "solution_flow/clues/readonly_flow_embed_builders.h"

#include "platform/async/unawaited.h"

#include <QDebug>

namespace learning::page {

namespace {

// The drill's section page opens over the page body (see runOnLearningPage).
void drillFrom(QWidget* context, const QString& token) {
    // The token is captured by value, so the action does not depend on the caller's string staying
    // alive.
    runOnLearningPage(
        context, [token](LearningPageNotifier& n, LearningContextPtr c) { return n.drillDown(token, c); }, "drillDown");
}

// The learning state a shared panel carried through its slot.
const LearningPageState* learningStateOf(const std::any& value, const char* slot) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. It needs exactly
    // this type, so an empty value or one holding a pointer to the state also gives null.
    const auto* state = std::any_cast<LearningPageState>(&value);
    if (state == nullptr) qWarning().noquote() << slot << ": the slot was given a value of another type";
    return state;
}

}  // namespace

// The slots are plain assignments, so calling this again replaces the factories set before.
void installLearningViews() {
    app::router::registerScreen(app::router::screens::learningPage,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    // The widget is created without a parent argument, so whoever
                                    // asked for the screen has to take ownership of it.
                                    return new LearningPageBody(context.container);
                                });
    auto& factories = app::shared_views::sharedViewFactories();
    // The unnamed flag of the slot's signature is ignored here; only `drillLinks` decides whether
    // links may drill.
    factories.readonlyRichContent = [](const QString& delta, bool, std::int64_t learningSpectrumId,
                                   bool drillLinks) -> QWidget* {
        // The media base URL is read for each new view and not at installation, so a view created
        // after the address changes gets the new one.
        return new views::ReadonlyRichContent({.text = delta,
                                               .learningSpectrumId = learningSpectrumId,
                                               .allowDrill = drillLinks,
                                               .serverAddress = content::format::mediaBaseUrl().value_or(QString()),
                                               .onDrill = drillFrom});
    };
    factories.readonlyDeltaViewer = [](const QString& delta, bool) -> QWidget* {
        return new views::ReadonlyFormulaText(delta);
    };
    // A value of the wrong type gives a null widget after the warning, so callers must be ready
    // for no button; the evaluation bar below follows the same rule.
    factories.singleNextButton = [](const std::any& value, bool continueOnly) -> QWidget* {
        const auto* state = learningStateOf(value, "singleNextButton");
        return state ? new SingleNextButton(*state, continueOnly) : nullptr;
    };
    factories.selfEvaluationBar = [](const std::any& value) -> QWidget* {
        const auto* state = learningStateOf(value, "selfEvaluationBar");
        return state ? new UnderstandButtonRow(*state) : nullptr;
    };
    factories.hasRenderableDeltaContent = [](const QString& delta) {
        return content::format::hasRenderableDeltaContent(delta);
    };
    factories.readerSpectraView = [](platform::state::Container& container) -> QWidget* {
        return new ReaderSpectrumList(container);
    };
    // Tables draw their image runs through the one resolver of the reader's media.
    content::tables::registerTableImageRunFactory(views::readerTableImageRunFactory());
    // The flows' chips drill like the stem's; the retired references keep
    // their notice.
    solution_flow::clues::registerReadonlyFlowEmbedBuilders([](solution_flow::clues::DrillAction onDrill) {
        // Runs for each request of the flow views, so each set of builders gets the drill action
        // of its own flow.
        views::ReadonlyEmbedOptions options;
        // Without an action the handler stays unset, instead of a lambda that would call an empty
        // function.
        if (onDrill)
            options.onDrill = [onDrill](QWidget*, const QString& token) {
                // The handler returns nothing and cannot await the drill, so the task is started
                // detached under a name; the action is captured by copy and outlives this lambda's
                // call.
                platform::async::startDetached(onDrill(token), QStringLiteral("flow drill"));
            };
        auto builders = views::buildReadonlyEmbedBuilders(options);
        // Added to the stem's full set, so flows keep the ordinary embeds and gain the notice.
        builders.push_back(std::make_shared<solution_flow::clues::RetiredFlowEmbedNoticeBuilder>());
        return builders;
    });
}

}  // namespace learning::page
