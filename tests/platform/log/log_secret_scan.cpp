// Reads every log a test run kept (one file per test process) and fails
// when a line holds something that looks like a token, a password, a code
// or a signed address. Run by CTest after all the tests; it names the file,
// the test and the kind of secret, never the secret.
#include "log_secret_patterns.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: log_secret_scan <folder of test logs>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    int files = 0;
    int lines = 0;
    int findings = 0;
    for (const QString& name : folder.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 2;
        }
        ++files;
        int number = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++number;
            ++lines;
            const QStringList kinds = log_scan::secretsIn(line);
            if (kinds.isEmpty()) continue;
            ++findings;
            const QString test = line.section(u']', 0, 0).mid(1);
            std::printf("%s:%d (%s): %s\n", qPrintable(name), number, qPrintable(test), qPrintable(kinds.join(QStringLiteral(", "))));
        }
    }
    std::printf("%d log lines in %d files, %d with a secret\n", lines, files, findings);
    return findings == 0 ? 0 : 1;
}
