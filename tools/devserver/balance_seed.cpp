/*
 * Gives the two seeded authors their balances and the first one a movement history, provided that
 * this author has no transactions yet; a later start therefore leaves a used ledger alone.
 */
#include "balance_seed.h"

#include "spectrum_seed.h"
#include "support/server/balance_ledger.h"
#include "support/server/spectrum_model.h"

#include <cstdio>

void seedBalances(testing_support::BalanceLedger& ledger, testing_support::SpectrumModel& spectra) {
    const QString author = QString::fromLatin1(kAuthorAuthUserId);
    if (!ledger.transactions(author).empty()) return;
    std::vector<std::int64_t> published;
    for (const auto& product : spectra.store().productsOf(author)) {
        // A product whose spectrum is missing, not an object or without an id is left out, as at
        // would throw on a missing id.
        const auto spectrum = product.find("spectrum");
        if (spectrum != product.end() && spectrum->is_object() && spectrum->contains("id"))
            published.push_back(spectrum->at("id").get<std::int64_t>());
    }
    ledger.setBalance(author, 500, 0);
    ledger.setBalance(QString::fromLatin1(kSecondAuthorAuthUserId), 0, ledger.monthlyFreeLimit());
    ledger.seedHistory(author, 120, published);
    std::printf("balances seeded: the author 500 points after %d movements, the second author 0\n",
                static_cast<int>(ledger.transactions(author).size()));
    std::fflush(stdout);
}
