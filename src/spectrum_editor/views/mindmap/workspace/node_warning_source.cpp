/*
 * Holds the one warning source that all callers share, empty at first.
 */
#include "spectrum_editor/views/mindmap/workspace/node_warning_source.h"

namespace workspace {

NodeWarningSource& nodeWarningSource() {
    static NodeWarningSource source;
    return source;
}

}  // namespace workspace
