/*
 * Defines the shared provider object through which the pending issue target is read and changed.
 */
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"

namespace editor {

const platform::state::NotifierProvider<IssueLocateTargetNotifier> issueLocateTargetProvider{
    QStringLiteral("issueLocateTargetProvider")};

}  // namespace editor
