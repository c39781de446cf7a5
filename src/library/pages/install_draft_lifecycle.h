#pragma once

namespace library::pages {

// The draft lifecycle: "新增题谱" with its demo picker, and the draft card's
// actions (restore, basic information, copy, export, merge, copy the id,
// delete).
void installDraftLifecycle();

}  // namespace library::pages
