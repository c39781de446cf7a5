#pragma once

namespace testing_support {
class BalanceLedger;
class SpectrumModel;
}  // namespace testing_support

// The seeded authors' balances, once per ledger: the author's 500 points
// at the end of about 120 movements over every type (related to the
// spectra of the author's published products), and the second author's 0
// with the month's free use spent.
void seedBalances(testing_support::BalanceLedger& ledger, testing_support::SpectrumModel& spectra);
