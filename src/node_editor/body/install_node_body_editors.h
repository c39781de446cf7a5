#pragma once

namespace node_editor::body {

// Registers the node edit page's body factory: the section editor for
// section and directory nodes, the problem node editor for all others.
void installNodeBodyEditors();

}  // namespace node_editor::body
