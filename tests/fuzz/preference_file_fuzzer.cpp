// libFuzzer target of the preference file reader: outside bytes as the
// stored preferences.json. Invariants: no crash; a file that does not read
// as an object is set aside and the store starts empty; a file that does
// is read, every typed read answers, and a change writes a file that reads
// back equal.
#include "fuzz/quiet_fuzzing.h"

#include "platform/core/failure.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/key_value_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;
QString path;

void clearFolder() {
    for (const QString& name : QDir(folder->path()).entryList(QDir::Files | QDir::Hidden)) QFile::remove(folder->filePath(name));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    // Memory-backed where the system has it: a file per input.
    const QString shm = QStringLiteral("/dev/shm");
    folder = std::make_unique<QTemporaryDir>(QDir(shm).exists() ? shm + QStringLiteral("/preference-fuzz-XXXXXX")
                                                                : QDir::tempPath() + QStringLiteral("/preference-fuzz-XXXXXX"));
    path = folder->filePath(QStringLiteral("preferences.json"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    clearFolder();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    platform::storage::KeyValueFile store(path);
    QStringList keys;
    try {
        keys = store.keys();
    } catch (const platform::Failure&) {
        fuzzing::broken("a readable file always loads");
    }
    const bool setAside = !QFile::exists(path);
    fuzzing::check(!setAside || keys.isEmpty(), "a file set aside leaves the store empty");
    for (const QString& key : keys) {
        (void)store.getString(key);
        (void)store.getInt(key);
        (void)store.getBool(key);
        (void)store.getDouble(key);
        (void)store.getStringList(key);
    }
    try {
        store.setString(QStringLiteral("fuzz_marker"), QStringLiteral("x"));
    } catch (const platform::Failure&) {
        return 0;  // a value the store refuses to write again (too deep, too large) leaves it as it was
    }
    platform::storage::KeyValueFile reread(path);
    fuzzing::check(reread.entries() == store.entries(), "what is written reads back equal");
    return 0;
}
