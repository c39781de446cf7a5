#pragma once

#include "learning/preview/preview_content_args.h"
#include "node_editor/content/node_content_state.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace app::server {
class ServerClient;
}

namespace learning::preview {

// The owner given to a previewed problem whose opener knew none.
inline constexpr char kPreviewPlaceholderAuthorId[] = "00000000-0000-4000-8000-000000000001";

// The loaded content of one node preview: the node content state its
// editors share.
using PreviewContentState = node_editor::NodeContentState;

// What the load needs beyond the arguments: the signed-in author (for a
// blank problem) and the embed ids of the uploads still pending for the
// node's lecture text (their pictures come from the upload, not a signed
// address).
struct PreviewLoadContext {
    std::optional<protocol::Uuid> author;
    QSet<QString> pendingIntroUploads;
};

// The preview's load by its source: the author's own node with its
// problems' contents fetched (one call for the list) and its lecture
// media signed; a node from a server view (the reader's spectrum, a
// reader's copy, a product) with its title, remark, lecture text and
// problems from that view, the problems asked by token all at once and
// paired by position with the opener's problems, and the flows of those
// tokens loaded through the arguments' remote loader (whose failure never
// fails the preview).
QCoro::Task<PreviewContentState> loadPreviewContent(app::server::ServerClient& client, PreviewArgsPtr args,
                                                    PreviewLoadContext context);

}  // namespace learning::preview
