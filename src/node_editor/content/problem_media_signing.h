#pragma once

#include "node_editor/content/node_content_state.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace app::server {
class ServerClient;
}

namespace node_editor {

// The problem with every stored media reference of its content that is no
// pending upload signed again for reading under the content's id, all asked
// at once, the order kept (an empty answer keeps the stored address). As it is when its content has no id or no
// references. Fails when any request fails.
QCoro::Task<ProblemPtr> withFreshMediaUrls(app::server::ServerClient& client, QSet<QString> pendingKeys,
                                           std::int64_t spectrumId, ProblemPtr problem);

}  // namespace node_editor
