#pragma once

#include "platform/rpc/rpc_client.h"
#include "platform/rpc/rpc_transport.h"

#include <QTest>

namespace testing_support {

// Runs the event loop until no endpoint call of `client` is out, for at most
// `limitMs`. A call still out when a test lets its client go never finishes
// (a release sent on close, say, on a loaded machine), and its frame would
// be reported as a leak of the test.
inline void waitForCallsToSettle(const platform::rpc::RpcClient& client, int limitMs = 20000) {
    (void)QTest::qWaitFor([&] { return client.transport().callsInFlight() == 0; }, limitMs);
}

}  // namespace testing_support
