// Cold start of the client against a local stand-in for the server, beside
// the start of an empty QWidget window on the same machine, in the same run.
// Each start is a fresh process; the time runs from starting it to its
// "attached" line. The target is a client start within twice the window's.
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

void measure(benchmark::State& state, const char* label, const char* program) {
    for (auto _ : state) {
        const double ms = timeStart(program);
        if (ms < 0) {
            state.SkipWithError("the program never reported its attached window");
            return;
        }
        samples[label].push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_EmptyWindowStart(benchmark::State& state) { measure(state, "window", EMPTY_WINDOW_PROGRAM); }
void BM_ClientStartToRootView(benchmark::State& state) { measure(state, "client", CLIENT_PROGRAM); }

BENCHMARK(BM_EmptyWindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ClientStartToRootView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
        std::printf("median start: empty window %.1f ms, client to root view %.1f ms, ratio %.2f (target <= 2.00)\n",
                    window, client, client / window);
    }
    return 0;
}
