/*
 * Hands publishing's dialogs, preview screen and tab body to the draft cards, the editor
 * workspace, the shared views and the router as callbacks. Nothing opens while the function runs:
 * each lambda is stored and works later with the container and widget its caller passes in.
 */
#include "library/products/install_publishing.h"

#include "app/router/screen_registry.h"
#include "app/shared_views/shared_view_factories.h"
#include "library/pages/author_home_tabs.h"
#include "library/pages/draft_card_actions.h"
#include "library/products/published_spectra_tab.h"
#include "library/products/published_spectrum_preview_page.h"
#include "library/publish/moderation_dialogs.h"
#include "library/publish/moderation_status_dialog.h"
#include "library/publish/publish_errata_dialog.h"
#include "library/publish/publish_spectrum_dialog.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"

#include <QPointer>

namespace library::products {

void installPublishing() {
    // Starts from the actions already registered and replaces two of them, so the others are still
    // there when the set is registered again below.
    auto cards = pages::draftCardActions();
    cards.publish = [](const pages::DraftCardTarget& target) {
        publish::PublishSpectrumDialog::Options options{
            .spectrum = target.spectrum,
            .router = target.page ? platform::router::PageHost::routerOf(target.page) : nullptr};
        // The card's callback is not a coroutine and cannot await the dialog, so the task runs
        // detached under a name of its own.
        platform::async::startDetached(publish::showPublishSpectrumDialog(target.page, target.container, options),
                                       QStringLiteral("DraftCardActions.publish"));
    };
    cards.publishBlockReason = [](platform::state::Container& container, std::optional<std::int64_t> entryId) {
        return publish::publishDialogBlockReason(container, entryId);
    };
    pages::registerDraftCardActions(std::move(cards));

    // The lambda is itself a coroutine, so it should stay free of captures: they would live in the
    // closure and not in the coroutine frame. Its parameters are copied or bound in the frame, but
    // the container is a reference and must outlive the dialog.
    editor::workspaceViewSlots().publishDialog = [](QWidget* context, platform::state::Container& container,
                                                    editor::SpectrumPtr spectrum) -> QCoro::Task<> {
        QPointer<QWidget> from(context);
        co_await publish::showPublishSpectrumDialog(
            context, container,
            {.spectrum = std::move(spectrum),
             .onPublished = [&container] { container.invalidate(state::spectrumListProvider); }});
    };
    // The errata workspace's button reloads the published mind map itself.
    editor::workspaceViewSlots().errataPublishDialog = [](QWidget* context, platform::state::Container& container,
                                                          std::int64_t spectrumProductId) {
        return publish::showPublishErrataDialog(context, container, spectrumProductId);
    };
    app::shared_views::sharedViewFactories().showModerationStatusDialog =
        [](QWidget* context, platform::state::Container& container, std::int64_t productId) {
            return publish::showModerationStatusDialog(context, container, productId);
        };
    publish::installModerationViews();
    // The screen's argument is a product id, not a spectrum id, and goes straight to the page's
    // constructor.
    app::router::registerScreen(app::router::screens::previewMindmap,
                                [](const app::router::ScreenContext& context,
                                   const app::router::SpectrumProductIdArguments& arguments) -> QWidget* {
                                    return new PublishedSpectrumPreviewPage(context.container, arguments.spectrumProductId);
                                });
    // The tab is created without a parent, so whoever calls the factory has to take ownership of
    // it.
    pages::registerPublishedTabBody(
        [](platform::state::Container& container) -> QWidget* { return new PublishedSpectraTab(container); });
}

}  // namespace library::products
