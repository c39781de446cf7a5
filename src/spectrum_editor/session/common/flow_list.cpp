/*
 * Both overloads go through one formula, so a key built from a bare kind and id equals the key of
 * a flow with that scope; "7" and " 7 " give the same key.
 */
#include "spectrum_editor/session/common/flow_list.h"

#include "protocol/wire_enum.h"

namespace editor {

QString flowKey(models::SolutionFlowScopeKind kind, const QString& scopeRefId) {
    return protocol::enumName(kind) + QStringLiteral("::") + scopeRefId.trimmed();
}

QString flowKey(const models::SolutionFlow& flow) { return flowKey(flow.scopeKind(), flow.scopeRefId()); }

}  // namespace editor
