#include "app/state/provider_catalogue.h"

#include "platform/core/failure.h"

#include <QString>

#include <algorithm>
#include <array>

namespace app::state {

namespace {

using Kind = ProviderCatalogueEntry::Kind;
using Life = ProviderCatalogueEntry::Life;

constexpr ProviderCatalogueEntry kEntries[] = {
    // Subsystem 1
    {"appVersionProvider", 1, Kind::asyncValue, false, false, Life::run, false},
    {"versionPolicyRefreshProvider", 1, Kind::notifier, false, false, Life::run, false},
    {"versionGateProvider", 1, Kind::asyncNotifier, false, false, Life::run, false},
    {"clientProvider", 1, Kind::value, false, true, Life::run, false},
    {"appConfigProvider", 1, Kind::value, false, true, Life::run, false},
    {"appRouterProvider", 1, Kind::value, false, false, Life::use, false},
    // Subsystem 4
    {"userStateProvider", 4, Kind::asyncNotifier, false, false, Life::run, false},
    {"authGateProvider", 4, Kind::notifier, false, false, Life::run, false},
    {"passwordValidationProvider", 4, Kind::notifier, false, false, Life::use, false},
    {"phoneBindControllerProvider", 4, Kind::notifier, false, false, Life::use, false},
    {"phoneLoginControllerProvider", 4, Kind::notifier, false, false, Life::use, false},
    {"phonePasswordLoginControllerProvider", 4, Kind::asyncNotifier, false, false, Life::use, false},
    {"lastLoginMethodProvider", 4, Kind::asyncValue, false, false, Life::use, false},
    {"isAuthorProvider", 4, Kind::notifier, false, false, Life::run, false},
    {"registerAuthorSelectionProvider", 4, Kind::notifier, false, false, Life::run, false},
    {"settingsAccountProvider", 4, Kind::asyncNotifier, false, false, Life::use, false},
    {"appKeyProvider", 4, Kind::notifier, false, false, Life::run, false},
    // Subsystem 5
    {"editMindmapInitProvider", 5, Kind::asyncNotifier, false, false, Life::use, false},
    {"editMindmapProvider", 5, Kind::asyncNotifier, false, false, Life::use, false},
    {"mindmapSaveServiceProvider", 5, Kind::notifier, false, false, Life::run, false},
    {"mindmapVersionConflictProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"mindmapLockHeartbeatProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"routeMindmapEditorModeProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"routeEditorSessionIdProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"routeSpectrumIdProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"routeSpectrumProductIdProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"pasteBoardProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"nodeEditSessionProvider", 5, Kind::value, false, false, Life::use, false},
    {"sessionForNodeProvider", 5, Kind::value, true, false, Life::use, false},
    {"nodeEditSessionStackProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"nodeEditSessionStackPinRegistryProvider", 5, Kind::notifier, false, false, Life::run, false},
    {"rollbackProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"showNodeIndexProvider", 5, Kind::notifier, false, false, Life::run, false},
    {"workspaceLayoutProvider", 5, Kind::notifier, false, false, Life::run, false},
    {"workspaceSelectedNodeProvider", 5, Kind::notifier, false, false, Life::run, false},
    {"contextMenuTargetNodeProvider", 5, Kind::notifier, false, false, Life::run, false},
    {"commandRegistryProvider", 5, Kind::notifier, false, false, Life::use, false},
    {"branchDeleteProvider", 5, Kind::notifier, false, false, Life::use, false},
    // Subsystem 6
    {"workflowFlagsProvider", 6, Kind::asyncNotifier, true, false, Life::use, false},
    {"workflowRemarksProvider", 6, Kind::asyncNotifier, true, false, Life::use, false},
    {"pendingDraftNodeIdsProvider", 6, Kind::value, false, false, Life::use, false},
    {"productMindMapProvider", 6, Kind::asyncNotifier, true, false, Life::use, false},
    {"routePublishedSpectrumVersionProvider", 6, Kind::notifier, false, false, Life::use, false},
    {"editMindmapSessionScopeProvider", 6, Kind::notifier, false, false, Life::use, false},
    {"authorNodeSyncVisualStateProvider", 6, Kind::value, true, false, Life::use, false},
    {"snapshotContentProvider", 6, Kind::asyncNotifier, true, false, Life::use, false},
    {"branchUsageProvider", 6, Kind::value, true, false, Life::use, false},
    // Subsystem 7
    {"editContentProvider", 7, Kind::asyncNotifier, true, false, Life::run, false},
    {"nodeEditorOverlayFeatureFlags", 7, Kind::notifier, false, false, Life::use, false},
    // Subsystem 8
    {"previewContentProvider", 8, Kind::asyncNotifier, true, false, Life::use, false},
    {"problemEditorProvider", 8, Kind::asyncNotifier, true, false, Life::run, false},
    {"activeScopeProvider", 8, Kind::notifier, false, false, Life::use, false},
    {"nodeEditorSessionDirtyProvider", 8, Kind::notifier, true, false, Life::use, false},
    {"pendingDraftForNodeProvider", 8, Kind::value, true, false, Life::use, false},
    {"pendingDraftToHistoryBridgeProvider", 8, Kind::notifier, false, false, Life::run, false},
    {"userGuideControllerProvider", 8, Kind::notifier, false, false, Life::run, false},
    {"pasteBoardNodesProvider", 8, Kind::value, false, false, Life::use, false},
    {"nodeEditorOverlayBridge", 8, Kind::notifier, false, false, Life::use, false},
    // Subsystem 9
    {"pendingMediaProvider", 9, Kind::notifier, false, false, Life::run, false},
    {"deferredMediaUploaderProvider", 9, Kind::value, false, false, Life::run, false},
    {"problemIdMappingProvider", 9, Kind::notifier, false, false, Life::use, false},
    {"mathInputDialogControllerProvider", 9, Kind::notifier, true, false, Life::use, false},
    // Subsystem 10
    {"solutionFlowDraftBridgeProvider", 10, Kind::notifier, false, false, Life::run, false},
    // Subsystem 12
    {"viewerClientProvider", 12, Kind::asyncValue, false, false, Life::use, false},
    {"routeLearningAccessIdProvider", 12, Kind::notifier, false, false, Life::use, false},
    {"learningPageProvider", 12, Kind::asyncNotifier, false, false, Life::use, false},
    {"presentationProvider", 12, Kind::notifier, true, false, Life::use, false},
    {"previewProblemProvider", 12, Kind::asyncNotifier, true, false, Life::use, false},
    {"playerProvider", 12, Kind::asyncValue, true, false, Life::use, false},
    // Subsystem 13
    {"spectrumListProvider", 13, Kind::asyncNotifier, false, false, Life::run, false},
    {"authorSpectrumIndexProvider", 13, Kind::asyncNotifier, false, false, Life::run, false},
    {"productionSpectrumsProvider", 13, Kind::asyncNotifier, false, false, Life::use, false},
    {"spectrumSelectionProvider", 13, Kind::notifier, false, false, Life::use, false},
    {"chosenSpectrumIdProvider", 13, Kind::value, false, false, Life::use, false},
    {"spectrumListPageIndexProvider", 13, Kind::value, false, false, Life::use, false},
    {"editSpectrumDialogProvider", 13, Kind::asyncNotifier, true, false, Life::use, false},
    {"spectrumHeaderImageProvider", 13, Kind::asyncNotifier, true, false, Life::use, false},
    {"publishDialogLoadingProvider", 13, Kind::notifier, false, false, Life::use, false},
    {"searchSpectrumProductProvider", 13, Kind::asyncNotifier, false, false, Life::use, false},
    {"aiGenerationControllerProvider", 13, Kind::notifier, false, false, Life::use, false},
    // Subsystem 14
    {"authorBalanceProvider", 14, Kind::asyncValue, false, false, Life::run, false},
    {"inviteBindStatusProvider", 14, Kind::asyncValue, false, false, Life::run, false},
    {"rechargeDialogControllerProvider", 14, Kind::notifier, false, false, Life::use, false},
    {"qrRechargeControllerProvider", 14, Kind::notifier, true, false, Life::use, false},
    {"rechargeRecoveryControllerProvider", 14, Kind::notifier, false, false, Life::run, false},
    {"authorDataProductsProvider", 14, Kind::asyncNotifier, false, false, Life::use, false},
    {"authorStudentActivityProvider", 14, Kind::asyncNotifier, false, false, Life::use, false},
    {"authorConsumptionProvider", 14, Kind::asyncNotifier, false, false, Life::use, false},
    {"authorSeatUsageProvider", 14, Kind::asyncNotifier, false, false, Life::use, false},
    {"studentDataAccessesProvider", 14, Kind::asyncNotifier, false, false, Life::use, false},
    {"authorDataDrillStatsProvider", 14, Kind::asyncNotifier, true, false, Life::use, false},
    {"authorSpectrumNodeReviewAggProvider", 14, Kind::asyncNotifier, true, false, Life::use, false},
    {"teacherSpectrumStudentsProvider", 14, Kind::asyncNotifier, true, false, Life::use, false},
    {"teacherStudentSpectrumDetailProvider", 14, Kind::asyncNotifier, true, false, Life::use, false},
    {"studentDataLearningSpectrumProvider", 14, Kind::asyncNotifier, true, false, Life::use, false},
    {"seatGrantControllerProvider", 14, Kind::notifier, true, false, Life::use, false},
    {"seatGrantBankFixedLoadProvider", 14, Kind::asyncValue, true, false, Life::use, false},
    {"seatGrantViewerFixedLoadProvider", 14, Kind::asyncValue, true, false, Life::use, false},
    // Subsystem 15
    {"notificationListProvider", 15, Kind::asyncNotifier, false, false, Life::run, false},
    {"unreadNotificationCountProvider", 15, Kind::asyncNotifier, false, false, Life::run, false},
    {"eventStreamProvider", 15, Kind::streamNotifier, false, false, Life::run, false},
    {"requestProvider", 15, Kind::asyncNotifier, false, false, Life::run, false},
    {"socializesProvider", 15, Kind::asyncNotifier, false, false, Life::use, false},
    {"addContactProvider", 15, Kind::notifier, false, false, Life::use, false},
    {"myFeedbackCasesProvider", 15, Kind::asyncNotifier, false, false, Life::use, false},
    {"feedbackCaseDetailProvider", 15, Kind::asyncNotifier, true, false, Life::use, false},
    {"myUgcReportsProvider", 15, Kind::asyncNotifier, false, false, Life::use, false},
    {"ugcReportSubmitProvider", 15, Kind::asyncNotifier, false, false, Life::use, false},
    {"signedHomePageIndexProvider", 15, Kind::notifier, false, false, Life::run, false},
    // Subsystem 16
    {"adminStatusProvider", 16, Kind::asyncValue, false, false, Life::run, true},
    {"adminCrashOpsControllerProvider", 16, Kind::notifier, true, false, Life::use, false},
    {"adminCrashDetailControllerProvider", 16, Kind::notifier, true, false, Life::use, false},
    {"adminExportLockControllerProvider", 16, Kind::notifier, true, false, Life::use, false},
};

constexpr std::string_view kNamesGivenByOwners[] = {
    "adminHelpTopicVideoProvider",
    "contentFocusTargetProvider",
    "editorCapabilitiesProvider",
    "enabledHelpTopicProvider",
    "imageProvider",
    "issueLocateTargetProvider",
    "mediaImageProvider",
    "mindmapOpenLockCheckerProvider",
    "pendingMediaCacheStoreProvider",
    "pendingPasswordSetupProvider",
    "phonePasswordResetControllerProvider",
    "phonePasswordSetupControllerProvider",
    "problemEditorGuideRequestProvider",
    "sectionEditorGuideRequestProvider",
    "spectrumCoverMediaServiceProvider",
    "todoTypeOptionsProvider",
    "undoRedoHandlersProvider",
    "wechatLoginControllerProvider",
};

}  // namespace

std::span<const ProviderCatalogueEntry> providerCatalogue() { return kEntries; }

std::span<const std::string_view> namesGivenByOwners() { return kNamesGivenByOwners; }

const ProviderCatalogueEntry* findInCatalogue(std::string_view name) {
    const auto found = std::find_if(std::begin(kEntries), std::end(kEntries),
                                    [name](const ProviderCatalogueEntry& entry) { return entry.name == name; });
    return found == std::end(kEntries) ? nullptr : &*found;
}

platform::state::ProviderOptions catalogueOptions(std::string_view name) {
    const auto* entry = findInCatalogue(name);
    if (entry == nullptr)
        throw platform::ArgumentError(QStringLiteral("%1 is not a provider of the catalogue.")
                                          .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
    platform::state::ProviderOptions options;
    options.lifetime = entry->life == Life::use ? platform::state::Lifetime::autoDispose
                                                : platform::state::Lifetime::keepAlive;
    options.retry = entry->neverRetried ? platform::state::Retry::never : platform::state::Retry::byDefault;
    return options;
}

}  // namespace app::state
