#pragma once

#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

namespace testing_support {

class AccountModel;
class SpectrumModel;
class TestServer;
struct RecordedRequest;

// The stand-in's AI draft debugging, behind the operator guard.
//
// `validateDraftJson` decodes the text as an AiGenerationDraftPayload with
// the program's own decoder: "hard" diagnostics for text that is no JSON or
// no payload (path "$"), a child or root naming a missing node and a cycle;
// "soft" ones for a node no root reaches. A decoded payload comes back even
// when it is not valid, so the client can show what it made of it.
// `createPreviewSession` keeps a valid payload for 30 minutes under a new id
// that `getPreviewSession` answers (an unknown or expired id is a
// ServerException). `runSandboxSync` writes the session's payload into the
// operator's one sandbox spectrum through the SpectrumModel, one version on,
// reads it back and compares. `createPromptContext` writes the markdown
// prompt of an anchor's subtree of any spectrum in edit. The sandbox
// spectrum's id per operator is kept in the file; sessions are not.
class AiDebugModel {
public:
    struct Options {
        QString filePath;
        std::chrono::minutes previewLifetime{30};
        // Milliseconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
        // Above this estimate the context carries a hard warning.
        std::int64_t hardWarningChars = 120'000;
    };

    AiDebugModel(AccountModel& accounts, SpectrumModel& spectra, Options options);

    void install(TestServer& server);

private:
    struct Session {
        Json payload;
        std::int64_t expiresMs = 0;
    };

    [[nodiscard]] Json validation(const QString& rawJson) const;
    Response createSession(const QString& rawJson);
    Response session(const QString& id) const;
    Response sandbox(const RecordedRequest& request, const QString& id);
    Response promptContext(const Json& request) const;
    [[nodiscard]] std::int64_t nowMs() const;
    void save() const;

    AccountModel& accounts_;
    SpectrumModel& spectra_;
    Options options_;
    JsonFileStore store_;
    std::map<QString, Session> sessions_;
    // The sandbox spectrum of each operator.
    std::map<QString, std::int64_t> sandboxes_;
};

}  // namespace testing_support
