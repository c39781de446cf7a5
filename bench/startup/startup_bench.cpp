// Cold start of the client against a local stand-in for the server, beside
// the start of an empty QWidget window on the same machine, in the same run.
// Each start is a fresh process; the time runs from starting it to its
// "attached" line, which each side writes once its first frame is painted.
// The two starts alternate, so that a change in the machine's load falls on
// both. The target is a client start within twice the window's.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Answers every request with the server's copy of the configuration, as the
// stand-in server does at "/app/assets/assets/config.json".
class ConfigServer : public QTcpServer {
public:
    ConfigServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n")) return;
                    const QByteArray body =
                        R"({"agreementVersion":"2026-09-04","versionPolicy":{"minSupportedVersion":"0.0.1"}})";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};

ConfigServer* server = nullptr;
QTemporaryDir* home = nullptr;
std::map<std::string, std::vector<double>> samples;

// Milliseconds from starting `program` to its "attached" line; the event
// loop keeps turning meanwhile, so that the stand-in answers.
double timeStart(const char* program) {
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SERVER_URL"), QStringLiteral("http://127.0.0.1:%1/").arg(server->serverPort()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home->path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home->filePath(QStringLiteral("cache")));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(QString::fromLatin1(program), {});
    QByteArray out;
    double attachedAt = -1;
    while (timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        out += process.readAllStandardOutput();
        if (attachedAt < 0 && out.contains("attached")) attachedAt = double(timer.nsecsElapsed()) / 1e6;
        if (process.state() == QProcess::NotRunning) break;
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return attachedAt;
}

// One empty window and one client start per iteration, the first of the two
// taking turns; the iteration's time is the client's.
void BM_ClientStartBesideEmptyWindow(benchmark::State& state) {
    bool windowFirst = true;
    for (auto _ : state) {
        double window = -1;
        double client = -1;
        if (windowFirst) window = timeStart(EMPTY_WINDOW_PROGRAM);
        client = timeStart(CLIENT_PROGRAM);
        if (!windowFirst) window = timeStart(EMPTY_WINDOW_PROGRAM);
        windowFirst = !windowFirst;
        if (window < 0 || client < 0) {
            state.SkipWithError("a program never reported its first frame");
            return;
        }
        samples["window"].push_back(window);
        samples["client"].push_back(client);
        state.SetIterationTime(client / 1000.0);
    }
}

BENCHMARK(BM_ClientStartBesideEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir temporaryHome;
    home = &temporaryHome;
    ConfigServer configServer;
    if (!configServer.listen(QHostAddress::LocalHost, 0)) return 2;
    server = &configServer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double window = median(samples["window"]);
    const double client = median(samples["client"]);
    if (window > 0 && client > 0) {
        std::printf("median start to first frame: empty window %.1f ms, client %.1f ms, ratio %.2f (target <= 2.00)\n",
                    window, client, client / window);
    }
    return 0;
}
