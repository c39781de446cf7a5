#pragma once

namespace library::ai {

// The editor drawer's "AI 建谱草稿" opens the AI draft dialog.
void installAiDrafts();

}  // namespace library::ai
