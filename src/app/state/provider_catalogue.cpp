/*
 * Decides, from one constant table, how long a named provider lives and whether its failed build
 * is retried. A declaration hands its name to catalogueOptions, which finds the line through
 * findInCatalogue and turns two of its columns into ProviderOptions; an unlisted name throws
 * instead of getting defaults. A second table keeps names that have no line in the first, and no
 * lookup here reads it. Both tables are constexpr, so they are ready before dynamic
 * initialisation, when providers declared as namespace-scope objects may ask for their options.
 */
#include "app/state/provider_catalogue.h"

#include "platform/core/failure.h"

#include <QString>

#include <algorithm>
#include <array>

namespace app::state {

namespace {

using Kind = ProviderCatalogueEntry::Kind;
using Life = ProviderCatalogueEntry::Life;

// The columns are filled by position: name, owner, kind, family, root, life, neverRetried. Family
// and root are neighbouring bools, so swapping them still compiles. The clientProvider line, for
// example, reads: a value owned by app_state, no family, given by the root container, kept for the
// run, retried by default. It and appConfigProvider are the two root lines, matching what
// RootContainerHolder::overrides supplies. Names must be unique, since a lookup stops at the first
// match, and spelt as declared: nodeEditorOverlayBridge has no Provider suffix.
constexpr ProviderCatalogueEntry kEntries[] = {
    {"appVersionProvider", "app_version", Kind::asyncValue, false, false, Life::run, false},
    {"versionPolicyRefreshProvider", "app_version", Kind::notifier, false, false, Life::run, false},
    {"versionGateProvider", "app_version", Kind::asyncNotifier, false, false, Life::run, false},
    {"clientProvider", "app_state", Kind::value, false, true, Life::run, false},
    {"appConfigProvider", "app_state", Kind::value, false, true, Life::run, false},
    {"appRouterProvider", "app_router", Kind::value, false, false, Life::use, false},
    {"userStateProvider", "account", Kind::asyncNotifier, false, false, Life::run, false},
    {"authGateProvider", "account", Kind::notifier, false, false, Life::run, false},
    {"passwordValidationProvider", "account_sign_in", Kind::notifier, false, false, Life::use, false},
    {"phoneBindControllerProvider", "account_sign_in", Kind::notifier, false, false, Life::use, false},
    {"phoneLoginControllerProvider", "account_sign_in", Kind::notifier, false, false, Life::use, false},
    {"phonePasswordLoginControllerProvider", "account_sign_in", Kind::asyncNotifier, false, false, Life::use, false},
    {"lastLoginMethodProvider", "account", Kind::asyncValue, false, false, Life::use, false},
    {"isAuthorProvider", "account_pages", Kind::notifier, false, false, Life::run, false},
    {"registerAuthorSelectionProvider", "account_pages", Kind::notifier, false, false, Life::run, false},
    {"settingsAccountProvider", "account_pages", Kind::asyncNotifier, false, false, Life::use, false},
    {"appKeyProvider", "app_root", Kind::notifier, false, false, Life::run, false},
    {"editMindmapInitProvider", "editor_session", Kind::asyncNotifier, false, false, Life::use, false},
    {"editMindmapProvider", "editor_session", Kind::asyncNotifier, false, false, Life::use, false},
    {"mindmapSaveServiceProvider", "editor_session", Kind::notifier, false, false, Life::run, false},
    {"mindmapVersionConflictProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"mindmapLockHeartbeatProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"routeMindmapEditorModeProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"routeEditorSessionIdProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"routeSpectrumIdProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"routeSpectrumProductIdProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"pasteBoardProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"nodeEditSessionProvider", "editor_session", Kind::value, false, false, Life::use, false},
    {"sessionForNodeProvider", "editor_session", Kind::value, true, false, Life::use, false},
    {"nodeEditSessionStackProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"nodeEditSessionStackPinRegistryProvider", "editor_session", Kind::notifier, false, false, Life::run, false},
    {"rollbackProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"rollbackSwitchesProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"showNodeIndexProvider", "editor_model", Kind::notifier, false, false, Life::run, false},
    {"workspaceLayoutProvider", "editor_session", Kind::notifier, false, false, Life::run, false},
    {"workspaceSelectedNodeProvider", "editor_session", Kind::notifier, false, false, Life::run, false},
    {"contextMenuTargetNodeProvider", "editor_session", Kind::notifier, false, false, Life::run, false},
    {"commandRegistryProvider", "app_palette", Kind::notifier, false, false, Life::use, false},
    {"branchDeleteProvider", "editor_session", Kind::notifier, false, false, Life::use, false},
    {"workflowFlagsProvider", "workspace_views", Kind::asyncNotifier, true, false, Life::use, false},
    {"workflowRemarksProvider", "workspace_views", Kind::asyncNotifier, true, false, Life::use, false},
    {"pendingDraftNodeIdsProvider", "workspace_logic", Kind::value, false, false, Life::use, false},
    {"productMindMapProvider", "workspace_views", Kind::asyncNotifier, true, false, Life::use, false},
    {"routePublishedSpectrumVersionProvider", "workspace_views", Kind::notifier, false, false, Life::use, false},
    {"editMindmapSessionScopeProvider", "workspace_views", Kind::notifier, false, false, Life::use, false},
    {"authorNodeSyncVisualStateProvider", "workspace_logic", Kind::value, true, false, Life::use, false},
    {"snapshotContentProvider", "workspace_views", Kind::asyncNotifier, true, false, Life::use, false},
    {"branchUsageProvider", "workspace_logic", Kind::value, true, false, Life::use, false},
    {"editContentProvider", "node_editor_content", Kind::asyncNotifier, true, false, Life::run, false},
    {"nodeEditorOverlayFeatureFlags", "content_editor", Kind::notifier, false, false, Life::use, false},
    {"previewContentProvider", "node_editor_content", Kind::asyncNotifier, true, false, Life::use, false},
    {"problemEditorProvider", "node_editor", Kind::asyncNotifier, true, false, Life::run, false},
    {"activeScopeProvider", "app_dialogs", Kind::notifier, false, false, Life::use, false},
    {"nodeEditorSessionDirtyProvider", "node_editor", Kind::notifier, true, false, Life::use, false},
    {"pendingDraftForNodeProvider", "node_editor", Kind::value, true, false, Life::use, false},
    {"pendingDraftToHistoryBridgeProvider", "node_editor", Kind::notifier, false, false, Life::run, false},
    {"userGuideControllerProvider", "node_editor", Kind::notifier, false, false, Life::run, false},
    {"pasteBoardNodesProvider", "node_editor", Kind::value, false, false, Life::use, false},
    {"nodeEditorOverlayBridge", "node_editor", Kind::notifier, false, false, Life::use, false},
    {"pendingMediaProvider", "content_media", Kind::notifier, false, false, Life::run, false},
    {"deferredMediaUploaderProvider", "content_media", Kind::value, false, false, Life::run, false},
    {"problemIdMappingProvider", "content_embeds", Kind::notifier, false, false, Life::use, false},
    {"mathInputDialogControllerProvider", "content_formulas", Kind::notifier, true, false, Life::use, false},
    {"solutionFlowDraftBridgeProvider", "solution_flow_editor", Kind::notifier, false, false, Life::run, false},
    {"viewerClientProvider", "learning", Kind::asyncValue, false, false, Life::use, false},
    {"routeLearningAccessIdProvider", "app_router", Kind::notifier, false, false, Life::use, false},
    {"learningPageProvider", "learning", Kind::asyncNotifier, false, false, Life::use, false},
    {"presentationProvider", "learning_presentation_core", Kind::notifier, true, false, Life::use, false},
    {"previewProblemProvider", "learning_preview", Kind::asyncNotifier, true, false, Life::use, false},
    {"playerProvider", "app_media", Kind::asyncValue, true, false, Life::use, false},
    {"spectrumListProvider", "library", Kind::asyncNotifier, false, false, Life::run, false},
    {"authorSpectrumIndexProvider", "library", Kind::asyncNotifier, false, false, Life::run, false},
    {"productionSpectrumsProvider", "library", Kind::asyncNotifier, false, false, Life::use, false},
    {"spectrumSelectionProvider", "library", Kind::notifier, false, false, Life::use, false},
    {"chosenSpectrumIdProvider", "library", Kind::value, false, false, Life::use, false},
    {"spectrumListPageIndexProvider", "library", Kind::value, false, false, Life::use, false},
    {"editSpectrumDialogProvider", "library", Kind::asyncNotifier, true, false, Life::use, false},
    {"spectrumHeaderImageProvider", "library", Kind::asyncNotifier, true, false, Life::use, false},
    {"publishDialogLoadingProvider", "library", Kind::notifier, false, false, Life::use, false},
    {"spectrumCoverMediaServiceProvider", "library_metadata_errata", Kind::value, false, false, Life::use, false},
    {"searchSpectrumProductProvider", "library", Kind::asyncNotifier, false, false, Life::use, false},
    {"aiGenerationControllerProvider", "library", Kind::notifier, false, false, Life::use, false},
    {"authorBalanceProvider", "commerce", Kind::asyncValue, false, false, Life::run, false},
    {"inviteBindStatusProvider", "commerce", Kind::asyncValue, false, false, Life::run, false},
    {"rechargeDialogControllerProvider", "commerce", Kind::notifier, false, false, Life::use, false},
    {"qrRechargeControllerProvider", "commerce", Kind::notifier, true, false, Life::use, false},
    {"rechargeRecoveryControllerProvider", "commerce", Kind::notifier, false, false, Life::run, false},
    {"authorDataProductsProvider", "commerce", Kind::asyncNotifier, false, false, Life::use, false},
    {"authorStudentActivityProvider", "commerce", Kind::asyncNotifier, false, false, Life::use, false},
    {"authorConsumptionProvider", "commerce", Kind::asyncNotifier, false, false, Life::use, false},
    {"authorSeatUsageProvider", "commerce", Kind::asyncNotifier, false, false, Life::use, false},
    {"studentDataAccessesProvider", "commerce", Kind::asyncNotifier, false, false, Life::use, false},
    {"authorDataDrillStatsProvider", "commerce", Kind::asyncNotifier, true, false, Life::use, false},
    {"authorSpectrumNodeReviewAggProvider", "commerce", Kind::asyncNotifier, true, false, Life::use, false},
    {"teacherSpectrumStudentsProvider", "commerce", Kind::asyncNotifier, true, false, Life::use, false},
    {"teacherStudentSpectrumDetailProvider", "commerce", Kind::asyncNotifier, true, false, Life::use, false},
    {"studentDataLearningSpectrumProvider", "commerce", Kind::asyncNotifier, true, false, Life::use, false},
    {"seatGrantControllerProvider", "commerce", Kind::notifier, true, false, Life::use, false},
    {"seatGrantBankFixedLoadProvider", "commerce", Kind::asyncValue, true, false, Life::use, false},
    {"seatGrantViewerFixedLoadProvider", "commerce", Kind::asyncValue, true, false, Life::use, false},
    {"notificationListProvider", "community_social", Kind::asyncNotifier, false, false, Life::run, false},
    {"unreadNotificationCountProvider", "community_social", Kind::asyncNotifier, false, false, Life::run, false},
    {"eventStreamProvider", "community_social", Kind::streamNotifier, false, false, Life::run, false},
    {"requestProvider", "community_social", Kind::asyncNotifier, false, false, Life::run, false},
    {"socializesProvider", "community_social", Kind::asyncNotifier, false, false, Life::use, false},
    {"addContactProvider", "community_social", Kind::notifier, false, false, Life::use, false},
    {"myFeedbackCasesProvider", "community_feedback", Kind::asyncNotifier, false, false, Life::use, false},
    {"feedbackCaseDetailProvider", "community_feedback", Kind::asyncNotifier, true, false, Life::use, false},
    {"myUgcReportsProvider", "community_feedback", Kind::asyncNotifier, false, false, Life::use, false},
    {"ugcReportSubmitProvider", "community_feedback", Kind::asyncNotifier, false, false, Life::use, false},
    {"signedHomePageIndexProvider", "community_home", Kind::notifier, false, false, Life::run, false},
    {"adminStatusProvider", "admin", Kind::asyncValue, false, false, Life::run, true},
    {"adminCrashOpsControllerProvider", "admin", Kind::notifier, true, false, Life::use, false},
    {"adminCrashDetailControllerProvider", "admin", Kind::notifier, true, false, Life::use, false},
    {"adminExportLockControllerProvider", "admin", Kind::notifier, true, false, Life::use, false},
};

// None of these names occurs in kEntries, so passing one to catalogueOptions throws ArgumentError;
// wechatLoginControllerProvider, for instance, needs options chosen at its declaration. Moving a
// name into kEntries takes a kind, an owner and a lifetime, and its line here should go at the
// same time to keep the two tables disjoint. The names stand in alphabetical order, though nothing
// in this file depends on it.
constexpr std::string_view kNamesGivenByOwners[] = {
    "adminHelpTopicVideoProvider",
    "contentFocusTargetProvider",
    "editorCapabilitiesProvider",
    "enabledHelpTopicProvider",
    "imageProvider",
    "issueLocateTargetProvider",
    "mediaImageProvider",
    "mindmapOpenLockCheckerProvider",
    "openNodePreviewsProvider",
    "pendingMediaCacheStoreProvider",
    "pendingPasswordSetupProvider",
    "phonePasswordResetControllerProvider",
    "phonePasswordSetupControllerProvider",
    "problemEditorGuideRequestProvider",
    "sectionEditorGuideRequestProvider",
    "todoTypeOptionsProvider",
    "undoRedoHandlersProvider",
    "wechatLoginControllerProvider",
};

}  // namespace

// The span views the static array and takes its length from the array type, so a new line is
// counted without further edits. It stays valid for the whole run and gives the lines read-only,
// in table order.
std::span<const ProviderCatalogueEntry> providerCatalogue() { return kEntries; }

// Also a view over static storage, whose string_views point to literals, so a caller may keep
// either without copying the text. Being listed here gives a name no options, as catalogueOptions
// looks in kEntries alone.
std::span<const std::string_view> namesGivenByOwners() { return kNamesGivenByOwners; }

// The result points into the static table, so the caller must not delete it and may keep it for
// the whole run. An unknown name gives nullptr, which has to be tested before use;
// catalogueOptions turns that case into an error.
const ProviderCatalogueEntry* findInCatalogue(std::string_view name) {
    // A linear scan in table order: appRouterProvider, on the sixth line, is found after five
    // failed comparisons. The table is not sorted by name, so a binary search would miss entries.
    // Names are compared whole and case-sensitively, with no trimming or prefix match:
    // pendingMediaCacheStoreProvider does not match pendingMediaProvider.
    const auto found = std::find_if(std::begin(kEntries), std::end(kEntries),
                                    [name](const ProviderCatalogueEntry& entry) { return entry.name == name; });
    // The end position means that nothing matched and must not be dereferenced, so it becomes
    // nullptr first. Otherwise &*found is the address of the table line itself, not of a copy.
    return found == std::end(kEntries) ? nullptr : &*found;
}

// Reads only the life and neverRetried columns; kind, family, root and owner are not compared with
// the declaration. rootProvider passes its name through here, so a root provider needs a line in
// kEntries too. A declaration that passes its own options, as problemIdMappingProvider does with
// kAutoDispose, does not follow a change to its line, so both places have to be edited together.
platform::state::ProviderOptions catalogueOptions(std::string_view name) {
    const auto* entry = findInCatalogue(name);
    // Falling back to default options would hide a misspelling behind a wrong lifetime, hence the
    // throw. When the declaration is a namespace-scope object, the exception leaves its
    // initialiser and the runtime calls std::terminate. The size goes to fromUtf8 because a
    // string_view need not end in a null character.
    if (entry == nullptr)
        throw platform::ArgumentError(QStringLiteral("%1 is not a provider of the catalogue.")
                                          .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
    // Starts from the type's own defaults; only lifetime and retry are overwritten below.
    platform::state::ProviderOptions options;
    // Life::use becomes autoDispose and every other value keepAlive: pasteBoardProvider is
    // discarded once nothing watches it, while authorBalanceProvider stays until the root
    // container is replaced. A third Life value would silently become keepAlive, so adding one
    // means changing this expression.
    options.lifetime = entry->life == Life::use ? platform::state::Lifetime::autoDispose
                                                : platform::state::Lifetime::keepAlive;
    // The flag is a negative one: false, its default in the entry, leaves retrying to the
    // platform's default policy. Of the lines in kEntries only adminStatusProvider sets it to true
    // and so gets Retry::never.
    options.retry = entry->neverRetried ? platform::state::Retry::never : platform::state::Retry::byDefault;
    return options;
}

}  // namespace app::state
