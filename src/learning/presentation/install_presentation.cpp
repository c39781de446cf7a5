/*
 * installPresentation() ties the presentation route to a factory, so a call from the registry
 * builds a new PresentationScreen from the context's container and the route's spectrum id.
 */
#include "learning/presentation/install_presentation.h"

#include "app/router/screen_registry.h"
#include "learning/presentation/presentation_screen.h"

namespace learning {

void installPresentation() {
    app::router::registerScreen(app::router::screens::presentation,
                                [](const app::router::ScreenContext& context, const app::router::SpectrumIdArguments& arguments) {
                                    return new PresentationScreen(context.container, arguments.spectrumId);
                                });
}

}  // namespace learning
