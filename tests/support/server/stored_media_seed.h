#pragma once

#include <QByteArray>

#include <cstdint>

namespace testing_support {

class ObjectStoreModel;
class SpectrumModel;

// Media of a draft kept in the object store: pictures in its first three
// problem stems and first two section bodies, and a short clip (`clipBytes`,
// none when empty) in the first of those stems. Their stored addresses
// expired long ago, so the editor signs them again when it opens them.
// Seeded once into the draft (what the author changes stays); the objects
// are put back whenever they are missing.
void seedStoredMedia(SpectrumModel& model, ObjectStoreModel& store, std::int64_t spectrumId, const QByteArray& clipBytes);

}  // namespace testing_support
