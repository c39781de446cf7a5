#pragma once

#include "protocol/uuid.h"

#include <QString>

#include <array>
#include <cstdint>

// What the node edit page meets on the seeded physics draft beside the
// rest: under 电场 a problem node of three problems whose stems each hold a
// formula, a data table and a picture kept in the object store (its address
// expired, so the editor signs it again); the second problem comes without
// its content in the node, so that opening the node fetches it. And 热学,
// a directory with an empty guide text. Seeded once into the draft (what the
// author changes stays); the pictures are put back whenever they are missing.
namespace testing_support {

class ObjectStoreModel;
class SpectrumModel;

struct NodeEditPageSeed {
    protocol::Uuid node;
    std::array<protocol::Uuid, 3> contents;
    QString nodeTitle;
    // The problem stored without its content in the node.
    std::size_t contentlessProblem = 1;
    QString emptyGuideDirectory;
};
[[nodiscard]] const NodeEditPageSeed& nodeEditPageSeed();

void seedNodeEditPage(SpectrumModel& model, ObjectStoreModel& store, std::int64_t spectrumId);

}  // namespace testing_support
