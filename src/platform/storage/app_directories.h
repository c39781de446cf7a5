#pragma once

#include <QString>

namespace platform::storage {

// The program's directories. Each getter creates its directory when missing
// and gives its absolute path; it throws StorageError when the directory
// cannot be made. The program's own folders (all but the documents) are
// open to their user only (0700). Safe to call from any thread.
class AppDirectories {
public:
    AppDirectories() = delete;

    // Files the program keeps for itself (crash reports, indexes).
    [[nodiscard]] static QString applicationSupport();
    // The program's data, such as the preference file.
    [[nodiscard]] static QString data();
    // Files that may be thrown away at any time (downloads in progress).
    [[nodiscard]] static QString temporary();
    // The user's documents folder, for files the user asked to keep.
    [[nodiscard]] static QString documents();

    // Puts every directory under `root` ("support", "data", "temporary",
    // "documents" inside it). An empty root returns to the real locations.
    static void setRootForTesting(const QString& root);
};

}  // namespace platform::storage
