#pragma once

#include "platform/json/json.h"

#include <QString>

#include <cstdint>

namespace testing_support {

class AccountModel;
class SpectrumModel;
class TestServer;

// The author's own drafts coming and changing, over the spectrum model's
// store (so whatever it creates stays in its data folder):
// - spectrum.addSpectrum: an empty draft; a blank name is refused with
//   "题谱名称不能为空".
// - spectrum.forkDemoSpectrumDraft: a new draft of a demo fixture with new
//   ids and without the fixture key; an unknown key is refused.
// (A demo draft's restore, spectrum.restoreStandardDemoDraft, is the
// PublishingModel's, beside the published demo's.)
// - spectrum.updateSpectrumInfo: name, description and cover (a null cover
//   keeps the stored one).
// - spectrum.mergeEditSpectrums: one new draft of two or more of the
//   caller's drafts, in either layout, every node, content and flow id new.
// - cos.updateSpectrumThemeUrl: stores an upload address of the spectrum's
//   covers (without query) as its cover.
class DraftModel {
public:
    DraftModel(AccountModel& accounts, SpectrumModel& spectra) : accounts_(accounts), spectra_(spectra) {}
    void install(TestServer& server);

    [[nodiscard]] static QString blankNameMessage() { return QStringLiteral("题谱名称不能为空"); }

    // A new draft document of `owner` numbered after the store's last one,
    // at the end of the owner's library.
    [[nodiscard]] platform::json::Json numberedDraft(platform::json::Json doc, const QString& owner) const;

private:
    AccountModel& accounts_;
    SpectrumModel& spectra_;
};

}  // namespace testing_support
