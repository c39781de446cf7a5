// The id a clue card files a clue without a ledger entry under.
#include "solution_flow/model/proposition_card_ids.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

TEST(PropositionIdOrNew, OnlyUuidsBecomeClueIds) {
    const auto first = propositionIdOrNew(QString());
    const auto second = propositionIdOrNew(QString());
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    const auto upper = propositionIdOrNew(QStringLiteral("3F2B8C1E-9A4D-4E6B-8C2F-1A2B3C4D5E6F"));
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->toString(), QStringLiteral("3f2b8c1e-9a4d-4e6b-8c2f-1a2b3c4d5e6f"));
    EXPECT_EQ(propositionIdOrNew(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(propositionIdOrNew(QStringLiteral(" 3f2b8c1e-9a4d-4e6b-8c2f-1a2b3c4d5e6f")), std::nullopt);
}

}  // namespace
}  // namespace solution_flow::model
