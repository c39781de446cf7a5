/*
 * Serves two development pages that act on the guide model when they are requested and answer with
 * a short confirmation linking back to the control page.
 */
#include "guide_controls.h"

#include <cstdio>

namespace {

testing_support::Response done(const char* what) {
    std::printf("%s\n", what);
    // Shows the line at once even when stdout is buffered, as with a pipe.
    std::fflush(stdout);
    const QString page = QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>首次引导</title><p>%1</p>"
                                        "<p><a href=\"/dev/spectra\">返回题谱控制台</a></p>")
                             .arg(QString::fromUtf8(what));
    return testing_support::Response::raw(page.toUtf8(), 200, QByteArrayLiteral("text/html; charset=utf-8"));
}

}  // namespace

// The handlers keep a reference to the model, so it must outlive the server's use of them.
void installGuideControls(testing_support::UserGuideModel& guides, testing_support::TestServer& server) {
    server.on(QStringLiteral("dev/guides/reset"), QString(), [&guides](const testing_support::RecordedRequest&) {
        guides.resetAll();
        return done("首次引导已重置");
    });
    server.on(QStringLiteral("dev/guides/fail-next"), QString(), [&guides](const testing_support::RecordedRequest&) {
        guides.failNextQuery();
        return done("下一次引导查询将失败");
    });
}
