// Adds, marks and removes pending uploads of one spectrum in a loop, each
// change written through the state's cache chain, until it is killed.
#include "content/media/pending_media_notifier.h"
#include "pending_media_child_bytes.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "support/server/await_task.h"

#include <QCoreApplication>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <deque>

// Takes the support folder as its one argument and never returns from the loop; with any other
// count of arguments it exits with 2.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pending_media_kill_child <support folder>\n");
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Set before the container exists, so the notifier's cache goes to the parent's folder.
    platform::storage::AppDirectories::setRootForTesting(QString::fromLocal8Bit(argv[1]));
    platform::state::Container container;
    const auto notifier = container.read(content::media::pendingMediaProvider.notifier());
    std::deque<QString> held;
    for (long n = 0;; ++n) {
        content::media::PendingMediaUpload upload;
        upload.embedUuid = protocol::Uuid::v4().toString();
        upload.nodeId = protocol::Uuid::v4();
        upload.spectrumId = 1001;
        upload.problemContentTempId = QStringLiteral("temp-%1").arg(n);
        upload.contentType = QStringLiteral("image/png");
        upload.fileName = QStringLiteral("%1.png").arg(n);
        upload.bytes = media_testing::childBytesFor(upload.embedUuid);
        notifier->addUpload(upload);
        notifier->markUploading(upload.embedUuid);
        held.push_back(upload.embedUuid);
        // At most four uploads outlive a round. In the round with n = 4 a fifth is added before
        // the oldest is removed, so a state saved in between can hold five.
        if (held.size() > 4) {
            notifier->remove(held.front());
            held.pop_front();
        }
        // Lets the round's writes finish before the next changes, so they do not pile up.
        testing_support::awaitTask(notifier->persisted());
        // Tells the parent that a first state is on disk. Output to a pipe is buffered, hence the
        // flush.
        if (n == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
