#include "commerce/analytics/charts/chart_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

namespace commerce::analytics::charts {

namespace {

Q_LOGGING_CATEGORY(chartsLog, "lorvan.charts")

using Entry = const ChartModule* (*)();

// Beside the program first, then where the build put it.
const ChartModule* load() {
    const QString built = QStringLiteral(LORVAN_CHARTS_MODULE);
    const QString besideProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(built).fileName());
    QString reason;
    for (const QString& path : {besideProgram, built}) {
        if (!QFileInfo::exists(path)) continue;
        // Kept for the rest of the process: the charts' widgets come from it.
        auto* library = new QLibrary(path);
        if (auto entry = reinterpret_cast<Entry>(library->resolve("lorvanChartModule"))) return entry();
        reason = library->errorString();
        delete library;
    }
    qCWarning(chartsLog).noquote() << "chart module not loaded:"
                                   << (reason.isEmpty() ? QStringLiteral("not found") : reason);
    return nullptr;
}

}  // namespace

const ChartModule* chartModule() {
    static const ChartModule* const module = load();
    return module;
}

}  // namespace commerce::analytics::charts
