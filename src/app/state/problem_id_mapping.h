#pragma once

#include "platform/state/notifier.h"
#include "protocol/uuid.h"

#include <QString>

#include <utility>
#include <vector>

namespace app::state {

// The temporary problem ids of the last synchronisation with the saved ids
// the server gave them, in the server's order. Declared here, below the
// editing session that writes it and the pending media that read it.
using ProblemIdMapping = std::vector<std::pair<QString, protocol::Uuid>>;

class ProblemIdMappingNotifier : public platform::state::Notifier<ProblemIdMapping> {
public:
    ProblemIdMapping build() override { return {}; }
    void set(ProblemIdMapping mapping) { setState(std::move(mapping)); }
};

inline const platform::state::NotifierProvider<ProblemIdMappingNotifier> problemIdMappingProvider{
    QStringLiteral("problemIdMappingProvider"), platform::state::kAutoDispose};

}  // namespace app::state
