/*
 * Registers a global Google Test environment that installs the protocol records before any test
 * runs.
 */
#include "protocol/models/records_fwd.h"

#include <gtest/gtest.h>

namespace {

class CanvasEnvironment : public ::testing::Environment {
public:
    void SetUp() override { protocol::models::installRecords(); }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new CanvasEnvironment);

}  // namespace
