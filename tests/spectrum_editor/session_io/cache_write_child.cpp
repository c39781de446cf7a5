// Saves one cache entry of the seeded spectrum over and over, alternating two drafts
// (display order 1 and 2), until it is killed.
#include "platform/storage/app_directories.h"
#include "protocol/models/records_fwd.h"
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/await_task.h"

#include <QCoreApplication>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: cache_write_child <support folder> <nodes>\n");
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    platform::storage::AppDirectories::setRootForTesting(QString::fromLocal8Bit(argv[1]));
    protocol::models::installRecords();
    const auto base = testing_support::buildEditSpectrum({.nodes = std::atoi(argv[2])});
    const editor::EditSpectrumPtr drafts[2] = {base->copyWith({.displayOrder = 1}), base->copyWith({.displayOrder = 2})};
    const editor::MindmapLocalCacheStore store;
    for (long n = 0;; ++n) {
        // Even passes save display order 1 and odd ones 2, so the first entry on disk has 1.
        const auto& draft = drafts[n % 2];
        testing_support::awaitTask(store.write(draft, draft, 1001, 3, {}));
        // Reported after the first write has ended, so a parent that waits for this line before
        // killing finds an entry on disk. Output to a pipe is buffered in blocks; without the
        // flush the line would stay in this process while the loop goes on.
        if (n == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
