#pragma once

#include "platform/rpc/rpc_exception.h"
#include "support/server/await_task.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

namespace testing_support {

// The status of the RpcException `task` ends with; fails the test when it
// ends otherwise. For the tests of code that links the RPC client.
template <class T>
int rpcFailureStatus(QCoro::Task<T> task) {
    try {
        awaitTask(std::move(task));
    } catch (const platform::rpc::RpcException& error) {
        return error.statusCode();
    } catch (...) {
        ADD_FAILURE() << "another failure than an RpcException";
        return 0;
    }
    ADD_FAILURE() << "no failure";
    return 0;
}

}  // namespace testing_support
