#pragma once

#include "protocol/wire_enum.h"

namespace app {

// The mode of the spectrum editor's route: the structure editor of a
// spectrum, or the errata editor of a published product.
LORVAN_ENUM(MindmapEditorMode, editable, errata)

}  // namespace app
