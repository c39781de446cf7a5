#include "protocol/models/records_fwd.h"
#include "solution_flow/model/solution_flow_model_logic.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// Property runs are reproducible and bounded unless RC_PARAMS asks for
// another seed; RapidCheck reads it on the first property, after static
// initialisation.
[[maybe_unused]] const bool kSeeded = [] {
    if (qEnvironmentVariableIsEmpty("RC_PARAMS")) qputenv("RC_PARAMS", "seed=20261221 max_success=150");
    return true;
}();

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
