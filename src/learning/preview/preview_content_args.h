#pragma once

#include "spectrum_editor/session/node_sessions/preview_content_args.h"

// The session's preview arguments, which every opener of a preview fills.
namespace learning::preview {

using editor::FlowPtr;
using editor::NodePreviewFlowSource;
using editor::NodePtr;
using editor::PreviewArgsPtr;
using editor::PreviewContentArgs;
using editor::ProblemContentSource;
using editor::ProblemContentSourceKind;
using editor::ProblemPtr;
using editor::RemoteSolutionFlowLoader;
using editor::ViewerPreviewSource;
using editor::ViewerPreviewSourceKind;

}  // namespace learning::preview
