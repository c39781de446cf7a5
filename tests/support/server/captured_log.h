#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every debug, warning and info line written while it lives, for
// tests that check exact log lines or that no secret reaches the log.
namespace testing_support {

class CapturedLog {
public:
    CapturedLog() : previous_(qInstallMessageHandler(&CapturedLog::record)) { current() = this; }
    ~CapturedLog() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    [[nodiscard]] const QStringList& lines() const { return lines_; }
    [[nodiscard]] QString text() const { return lines_.join(u'\n'); }
    [[nodiscard]] bool contains(const QString& part) const { return text().contains(part); }
    // The lines that begin with `prefix`.
    [[nodiscard]] QStringList linesStartingWith(const QString& prefix) const {
        QStringList found;
        for (const auto& line : lines_) {
            if (line.startsWith(prefix)) found << line;
        }
        return found;
    }
    void clear() { lines_.clear(); }

private:
    static CapturedLog*& current() {
        static CapturedLog* log = nullptr;
        return log;
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (current()) current()->lines_ << message;
    }

    QtMessageHandler previous_;
    QStringList lines_;
};

}  // namespace testing_support
