// Rewrites one file atomically, over and over, until it is killed. The
// content numbers go on from whatever the file holds.
#include "atomic_write_content.h"

#include "platform/storage/atomic_file.h"

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: atomic_write_child <file>\n");
        return 2;
    }
    // Never outlive a test that died before killing us.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const QString path = QString::fromLocal8Bit(argv[1]);
    const auto current = platform::storage::readFileBytes(path);
    qint64 n = current ? storage_test::contentNumber(*current).value_or(0) : 0;
    QByteArray contents[2] = {storage_test::numberedContent(0), storage_test::numberedContent(1)};
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        QByteArray& content = contents[++n % 2];
        storage_test::renumberContent(content, n);
        platform::storage::writeFileAtomically(path, content);
    }
}
