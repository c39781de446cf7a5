/*
 * Sets up the draft tests: the base fixture's server gets the draft model, a scripted picker takes
 * the place of the media picker, and a router with plain labels as pages is shown through a page
 * host. Tests open the add dialog on the current page, reach its state by a provider keyed by an
 * optional spectrum id (none for a new draft), and then read the recorded requests, the list, the
 * selection and the router's location. Subscriptions gathered in one vector keep the listened
 * providers in use until tear-down.
 */
#pragma once

#include "publishing_fixture.h"
#include "scripted_picker.h"

#include "library/pages/add_spectrum_dialog.h"
#include "library/pages/spectrum_info_form.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "node_editor/actions/media_picker.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "support/server/demo_fixtures.h"
#include "support/server/draft_model.h"

#include <QFile>
#include <QLabel>

namespace library_testing {

using platform::router::Route;
using platform::router::RouteState;

// The drafts' dialogs against the stand-in's draft model, inside a router
// whose "/mindmap/:spectrumId" the guarded open reaches; one draft 301
// "力学" in the library.
class DraftLifecycleTest : public PublishingTest {
protected:
    // The base set-up comes first because the draft model is built from its model and spectra and
    // installed on its server. Draft 301 is added before the wait, so every test starts from a
    // loaded list.
    void SetUp() override {
        PublishingTest::SetUp();
        drafts = std::make_unique<testing_support::DraftModel>(model, *spectra);
        drafts->install(server);
        node_editor::actions::setMediaPicker(picker);
        platform::router::RouterConfig config;
        // Each page is a label with its path, so a test of navigation needs no real library or
        // editor page.
        const auto label = [](const RouteState& state) { return new QLabel(state.uri.path); };
        config.routes = {Route::page(QStringLiteral("library"), QStringLiteral("/"), label),
                         Route::page(QStringLiteral("mindmap"), QStringLiteral("/mindmap/:spectrumId"), label)};
        config.initialLocation = QStringLiteral("/");
        router = std::make_unique<platform::router::Router>(std::move(config));
        pages = show(new platform::router::PageHost(router.get()));
        scope->resize(900, 900);
        addDraft(301, "力学", 0);
        ASSERT_TRUE(waitForList());
        // The library page keeps the selection while it is shown.
        keep.push_back(container->listen(library::state::spectrumSelectionProvider, [](const auto&) {}));
    }
    // The picker is set through a free function, not on the fixture, so it must be reset here or
    // it would outlast the test. The subscriptions are released before the base tear-down.
    void TearDown() override {
        closeEveryModal();
        node_editor::actions::setMediaPicker(nullptr);
        keep.clear();
        PublishingTest::TearDown();
    }
    library::pages::AddSpectrumDialog* openAdd() {
        library::pages::openAddSpectrumDialog(*container, pages->currentPage());
        return waitForModal<library::pages::AddSpectrumDialog>("add_spectrum_dialog");
    }
    // The dialog's form once its state has loaded.
    library::state::EditSpectrumDialogState formOf(std::optional<std::int64_t> id = std::nullopt) {
        // Listening comes before waiting, so the state read at the end is the one the open dialog
        // shares, and text set on its controllers is what the save sends.
        keep.push_back(container->listen(library::state::editSpectrumDialogProvider(id), [](const auto&) {}));
        waitUntil([&] { return container->read(library::state::editSpectrumDialogProvider(id)).hasValue(); });
        return container->read(library::state::editSpectrumDialogProvider(id)).value();
    }
    QString pictureFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }
    std::vector<testing_support::RecordedRequest> calls(const char* endpoint, const char* method) const {
        return server.requestsTo(QString::fromLatin1(endpoint), QString::fromLatin1(method));
    }
    // The library as the server now has it.
    bool reloadList(std::size_t expected) {
        // Both providers are invalidated, then the wait runs until the list has the expected
        // number of ids, for at most 20 seconds.
        container->invalidate(library::state::authorSpectrumIndexProvider);
        container->invalidate(library::state::spectrumListProvider);
        return waitUntil([&] { return listedIds().size() == expected; }, 20000);
    }
    std::optional<std::int64_t> selected() {
        return container->read(library::state::spectrumSelectionProvider).selectedSpectrumId;
    }

    std::unique_ptr<testing_support::DraftModel> drafts;
    std::shared_ptr<ScriptedPicker> picker = std::make_shared<ScriptedPicker>();
    std::unique_ptr<platform::router::Router> router;
    platform::router::PageHost* pages = nullptr;
    std::vector<platform::state::Subscription> keep;
    QTemporaryDir folder;
};

}  // namespace library_testing
