#pragma once

#include "protocol/models/ai_draft.h"

#include <QString>

#include <chrono>
#include <cstdint>

namespace testing_support {

class AccountModel;
class SpectrumModel;
class TestServer;

// The stand-in's AI drafts (aiSpectrum.generateDraft). It runs no language
// model: it builds a deterministic draft from the prompt, after a short
// pause as a model would take. The subject is the quoted part of the prompt
// (“…”, "…" or 「…」) or its first clause; an outline written with "-" or
// "、" inside the quotes gives the sections, else three standard ones. The
// draft is a directory named after the subject, its sections, and problems
// with formulas chosen by the subject's words, each with a solution flow of
// three steps and a clue ledger, plus one violation marker, 6 to 12 nodes
// in all. Its first problem node takes the id of a node already in the
// spectrum, and its first flow and segment ids already in use, so that the
// client's merge has collisions to resolve.
//
// Refusals, as answers with success false: a prompt under 4 characters
// (invalidInput), a moderation word (moderationRejected), "超时"
// (aiTimeout, after a longer pause), a spectrum whose lock another editor
// session holds (lockConflict), another author's or no spectrum
// (invalidSpectrumData). A draft costs 20 points, charged through the
// ledger only once it is built (aiGenerateSpectrumFee); short of them the
// answer is insufficientBalance with requiredPoints and currentBalance.
class AiDraftModel {
public:
    struct Options {
        std::chrono::milliseconds thinking{1200};
        std::chrono::milliseconds timeout{4000};
    };

    AiDraftModel(AccountModel& accounts, SpectrumModel& spectra, Options options);
    AiDraftModel(AccountModel& accounts, SpectrumModel& spectra) : AiDraftModel(accounts, spectra, Options{}) {}
    void install(TestServer& server);

    static constexpr std::int64_t kDraftFee = 20;

    // The draft for a prompt over the spectrum's document (pure).
    [[nodiscard]] static protocol::models::Ptr<protocol::models::AiGenerationDraftPayload> buildDraft(
        const QString& prompt, const platform::json::Json& spectrum);

private:
    AccountModel& accounts_;
    SpectrumModel& spectra_;
    Options options_;
};

}  // namespace testing_support
