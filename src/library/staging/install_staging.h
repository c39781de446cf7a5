#pragma once

namespace library::staging {

// The staging library's add sheet ("pasteBoardAddOptionsSheet") and its
// picker (the workspace's pasteBoardPicker slot).
void installStaging();

}  // namespace library::staging
