#pragma once

namespace commerce::invites {

// The binding dialog into the recharge dialog and the "me" page, and the
// bind status the "me" page reads.
void installInvites();

}  // namespace commerce::invites
