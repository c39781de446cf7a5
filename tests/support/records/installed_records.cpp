// Linked into a test executable that decodes records without building a
// server client: installs the records' tables, the sign-in modules' own
// included, before the first test, as start-up does.
#include "protocol/models/records_fwd.h"

#include <gtest/gtest.h>

namespace {

class InstalledRecords : public ::testing::Environment {
public:
    void SetUp() override { protocol::models::installRecords(); }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new InstalledRecords);

}  // namespace
