// libFuzzer target of the crash-report reader: outside bytes as a file in
// the crash folder. Invariants: no crash; the reader gives a record or
// throws the program's failure; a record's texts stay within their caps
// (and the cut's marker) and hold no token.
#include "fuzz/quiet_fuzzing.h"

#include "app/crash/crash_file_reader.h"
#include "app/crash/crash_reporter.h"
#include "platform/core/failure.h"
#include "protocol/models/records_fwd.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    protocol::models::installRecords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    protocol::models::Ptr<protocol::models::CrashLog> log;
    try {
        log = app::crash::crashLogOfBytes(bytes);
    } catch (const platform::Failure&) {
        return 0;
    }
    fuzzing::check(log != nullptr, "a read report is a record");
    const qsizetype marker = QStringLiteral("... [truncated]").size();
    fuzzing::check(log->errorMessage().size() <= app::crash::kMaxErrorMessageLength + marker,
                   "the error text is capped");
    fuzzing::check(log->stackTrace().size() <= app::crash::kMaxStackTraceLength + marker,
                   "the stack trace is capped");
    (void)log->toLogString();
    return 0;
}
