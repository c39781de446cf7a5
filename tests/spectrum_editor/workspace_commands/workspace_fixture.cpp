#include "workspace_fixture.h"

#include "spectrum_editor/session/commands/workspace_command_scopes.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace workspace_testing {

using testing_support::awaitTask;

void WorkspaceTest::SetUp() {
    SessionIoTest::SetUp();
    // Emptied before the scopes are registered, so entries left by another test do not mix with
    // them.
    editor::resetContextMenuRegistryForTesting();
    editor::registerWorkspaceCommandScopes();
    registerTestViews();
    window = std::make_unique<platform::ui::ThemeScope>(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
    buildPage();
    window->resize(900, 700);
    window->show();
    QCoreApplication::processEvents();
}

void WorkspaceTest::TearDown() {
    // The slots hold lambdas that capture this fixture, so they are dropped before it goes away.
    editor::workspaceViewSlots() = {};
    editor::resetContextMenuRegistryForTesting();
    // The widgets refer to the container, so they go before the base fixture takes down the
    // session.
    window.reset();
    SessionIoTest::TearDown();
}

// Starts over with a new container, so it belongs before openLoaded(): a session opened in the old
// container is lost.
void WorkspaceTest::useErrataCapabilities() {
    container->dispose();
    container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
        app::state::clientProvider.overrideWithValue(client.get()),
        editor::editorCapabilitiesProvider.overrideWithValue(editor::MindmapEditorCapabilities::errata())});
    buildPage();
}

// Acts like closing and starting the program: the session state goes, while the client is kept.
// Capabilities set by useErrataCapabilities() are not carried into the new container.
void WorkspaceTest::restartProgram() {
    // Counted before the scope closes, so a release that is sent at once is still seen as new.
    const auto released = callsTo("spectrum", "releaseEditSpectrumLock");
    const bool wasOpen = scope != nullptr;
    scope.reset();
    // Waits only if a spectrum was open; otherwise no release would come and the full 3 seconds
    // would pass.
    if (wasOpen) (void)QTest::qWaitFor([&] { return callsTo("spectrum", "releaseEditSpectrumLock") > released; }, 3000);
    // Calls still under way must end before their container is disposed.
    testing_support::waitForCallsToSettle(*client, 10000);
    container->dispose();
    container = std::make_unique<platform::state::Container>(
        std::vector<platform::state::Override>{app::state::clientProvider.overrideWithValue(client.get())});
    buildPage();
    QCoreApplication::processEvents();
}

// The state container around a toaster around the overlay host of the page.
void WorkspaceTest::buildPage() {
    // This local hides the fixture member of the same name, which is the one restartProgram()
    // resets.
    auto* scope = new app::dialogs::ProviderScope(*container);
    toaster = new platform::ui::Toaster;
    host = new platform::ui::OverlayHost;
    page = new QWidget;
    host->setChild(page);
    toaster->setChild(host);
    scope->setChild(toaster);
    // Attached last, when the tree below it is complete.
    window->setChild(scope);
}

editor::EditMindmapState WorkspaceTest::openLoaded() {
    open();
    (void)awaitLoad();
    return awaitState();
}

// Returns a copy, so a state kept by a test does not follow later edits.
editor::EditMindmapState WorkspaceTest::state() const { return *notifier()->currentState(); }

std::shared_ptr<editor::SessionEditMindmapNotifier> WorkspaceTest::notifier() const {
    return container->read(editor::editMindmapProvider.notifier());
}

std::vector<protocol::Uuid> WorkspaceTest::stagingIds() const { return container->read(editor::pasteBoardProvider).nodeIds; }

// Gives the first node with exactly this title, or null when there is none.
NodePtr WorkspaceTest::nodeTitled(const QString& title) const {
    for (const auto& node : state().snapshot().nodes())
        if (node->title() == title) return node;
    return nullptr;
}

// A node with several parents gives the first one; a root or a detached node gives null.
NodePtr WorkspaceTest::parentOf(const NodePtr& node) const {
    const auto& parents = state().mindMapIndex().parents(node->id());
    return parents.empty() ? nullptr : parents.front();
}

// A pair of empty strings means that there was no toast.
std::pair<QString, QString> WorkspaceTest::lastToast() const {
    const auto toasts = toaster->toasts();
    if (toasts.empty()) return {};
    return {toasts.back()->toast().title, toasts.back()->toast().description};
}

int WorkspaceTest::toastCount() const { return static_cast<int>(toaster->toasts().size()); }

void WorkspaceTest::selectTarget(const NodePtr& node, const NodePtr& parent) {
    editor::setContextMenuTarget(*container, node, parent);
}

void WorkspaceTest::registerTestViews() {
    auto& views = editor::workspaceViewSlots();
    views.nodeEditPage = [this](platform::state::Container&, const editor::NodeEditorRoute& route) {
        editorRoutes.push_back(route);
        auto* view = new QLabel(QStringLiteral("编辑节点"));
        // Kept in step with editorRoutes: entry 0 of both lists belongs to the same page.
        view->setObjectName(QStringLiteral("nodeEditPage"));
        editorPages.emplace_back(view);
        return view;
    };
    views.addNodeSheet = [this](editor::AddNodeSheetRequest request) -> QCoro::Task<> {
        addNodeSheets.push_back(request);
        (void)co_await editor::showNamedBottomSheet([] { return new QLabel(QStringLiteral("请选择排序，默认为末尾")); },
                                                    request.context, editor::SheetSide::bottomToTop, request.routeName);
    };
    views.deleteOptionsSheet = [this](editor::BranchDeleteSheetRequest request) -> QCoro::Task<> {
        // Recorded before the sheet opens, while the view is added later by the builder. Tests
        // that need the view must therefore wait for deleteSheetViews.
        deleteSheets.push_back(request);
        (void)co_await editor::showNamedBottomSheet(
            [this] {
                auto* view = new QLabel(QStringLiteral("节点删除选项"));
                deleteSheetViews.emplace_back(view);
                return view;
            },
            request.context, editor::SheetSide::bottomToTop);
    };
    // Records the request and returns at once without a window, so the calling flow is not held
    // up.
    views.blockingReferencesDialog = [this](editor::BlockingReferencesRequest request) -> QCoro::Task<> {
        blockingDialogs.push_back(std::move(request));
        co_return;
    };
    views.syncRequiredDialog = [this](QWidget*, std::function<QCoro::Task<>(QWidget*)>) -> QCoro::Task<> {
        ++syncRequiredDialogs;
        co_return;
    };
    // Answers straight away with the fixture's preset choice, so a test decides beforehand whether
    // the deletion is confirmed.
    views.confirmPermanentDelete = [this](editor::PermanentDeleteConfirmRequest request) -> QCoro::Task<bool> {
        deleteConfirmations.push_back(request);
        co_return confirmPermanentDeletes;
    };
}

}  // namespace workspace_testing
