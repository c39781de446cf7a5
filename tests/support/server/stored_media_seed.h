#pragma once

#include "protocol/models/object_storage.h"

#include <QByteArray>
#include <QString>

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
// The pieces other seeds of stored media share: a key that stays the same
// across restarts (so the objects meet their references again), a drawn
// picture, and an index entry whose address expired long ago.
[[nodiscard]] QString seededMediaKey(std::int64_t spectrumId, const QString& name);
[[nodiscard]] QByteArray drawSeedPicture(int number, const QString& caption);
[[nodiscard]] protocol::models::Ptr<protocol::models::CosIndex> expiredMediaEntry(const ObjectStoreModel& store,
                                                                                const QString& path, const QString& key,
                                                                                const QByteArray& bytes,
                                                                                const QString& contentType);

void seedStoredMedia(SpectrumModel& model, ObjectStoreModel& store, std::int64_t spectrumId, const QByteArray& clipBytes);

}  // namespace testing_support
