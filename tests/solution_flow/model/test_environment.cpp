#include "protocol/models/records_fwd.h"
#include "solution_flow/model/solution_flow_model_logic.h"

#include <gtest/gtest.h>

namespace {

// Records are decoded through the protocol's table; the editing session
// reaches this model through its registered interface, as at start-up.
class SolutionFlowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        protocol::models::installRecords();
        solution_flow::model::registerSolutionFlowModel();
    }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new SolutionFlowEnvironment);

}  // namespace
