#pragma once

namespace testing_support {
class InviteModel;
}

// The authors' invite codes: the author's "LINXUE2025" without expiry, an
// expired one and a newer expired one; the second author's "ZHOU-PHYS".
// The seeded accounts' registration times (the second author registered
// two days ago, so may still bind a code), and the 60 generated readers'
// registrations within the last 45 days, about half through one of the
// two living codes, a few of them with past rebates. Seeding again after a
// restart keeps what the data folder holds.
void seedInvites(testing_support::InviteModel& invites);
