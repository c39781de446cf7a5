#pragma once

// Record payloads of realistic shape that more than one benchmark reads.
#include "platform/json/json.h"

#include <cstdio>
#include <string>

namespace bench_payloads {

using platform::json::Json;

// An ISO time `second` seconds into May 2026.
inline std::string isoTime(int second) {
    char text[32];
    std::snprintf(text, sizeof text, "2026-05-%02dT%02d:%02d:%02d.000Z", 1 + second / 86400 % 28, second / 3600 % 24,
                  second / 60 % 60, second % 60);
    return text;
}

inline std::string uuidOf(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012x", n, n * 7919);
    return text;
}

// The i-th of an author's balance transactions, as the server sends it.
inline Json transactionJson(int i) {
    static const char* const types[] = {"recharge", "uploadFee", "creationFee", "seatFee", "rebate", "adminGrant"};
    Json t = Json::object();
    t["__className__"] = "BalanceTransaction";
    t["id"] = 100000 + i;
    t["authUserId"] = uuidOf(7);
    t["transactionType"] = types[i % 6];
    t["amount"] = i % 3 == 0 ? 600 : -(i % 97);
    t["balanceAfter"] = 50000 - i;
    t["timestamp"] = isoTime(i * 37);
    if (i % 2 == 0) t["note"] = "同步题谱 第" + std::to_string(i) + "次";
    t["idempotencyKey"] = "sync-" + std::to_string(i);
    if (i % 5 == 0) t["relatedSpectrumId"] = 40 + i % 9;
    if (i % 4 == 0) t["commercialDelta"] = -(i % 50);
    return t;
}

}  // namespace bench_payloads
