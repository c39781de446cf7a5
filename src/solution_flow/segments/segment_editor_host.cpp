/*
 * Defines the interface's destructor out of line, which anchors its vtable here.
 */
#include "solution_flow/segments/segment_editor_host.h"

namespace solution_flow::segments {

SegmentEditorHost::~SegmentEditorHost() = default;

}  // namespace solution_flow::segments
