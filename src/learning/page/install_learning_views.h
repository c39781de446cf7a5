#pragma once

namespace learning::page {

// The reader's screens: the learning page's screen, the shell's learner
// slots (read-only content, the final answer, the next-step controls, the
// content test), the home's reader list, and the read-only flow views'
// full embed set, and the tables' image runs.
void installLearningViews();

}  // namespace learning::page
