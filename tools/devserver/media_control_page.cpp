/*
 * Serves a developer page that shows the object store as an HTML table and lets a browser change
 * how uploads behave. Three routes share one renderer: the plain route only renders, while the
 * other two change the store's model first, so the returned page already reflects the change. The
 * handlers hold references to both models, which therefore have to outlive the server's use of
 * these routes.
 */
#include "media_control_page.h"

#include "support/server/object_store_model.h"
#include "support/server/pending_media_calls.h"
#include "support/server/recorded_request.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"

#include <cstdio>

namespace {

using testing_support::Response;

// Builds the whole page afresh for each request, joining the two models by key: the last segment
// of an object's path is looked up among the confirmations, so "/media/a/b" is matched as "b".
Response page(testing_support::ObjectStoreModel& objects, testing_support::PendingMediaCalls& media) {
    QString rows;
    for (const auto& [path, object] : objects.objects()) {
        const QString key = path.section(u'/', -1);
        const auto confirmed = media.confirmations().find(key);
        // The last column has three cases: a dash for a path outside "/media/", 未确认 for a media
        // object without a confirmation, and otherwise its fee, so a fee of 5 reads "5 积分".
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(path.toHtmlEscaped())
                    .arg(object.bytes.size())
                    .arg(QString::fromLatin1(object.contentType).toHtmlEscaped())
                    .arg(!path.startsWith(QStringLiteral("/media/")) ? QStringLiteral("—")
                         : confirmed == media.confirmations().end()   ? QStringLiteral("未确认")
                                                                      : QStringLiteral("%1 积分").arg(confirmed->second.fee));
    }
    // Both values go into one arg call, which fills the placeholders in a single pass, so a "%1"
    // inside a stored path in the rows is not taken for a placeholder.
    return Response::raw(
        QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>媒体控制台（开发版）</title>"
                       "<h2>媒体控制台（开发版）</h2><p>"
                       "<a href=\"/dev/media/slow\">模拟上传缓慢（每秒 256KB）</a>：%1 · "
                       "<a href=\"/dev/media/fail-next\">下一次上传失败</a></p>"
                       "<h3>对象存储内容</h3><table border=1 cellpadding=6><tr><th>路径</th><th>字节</th>"
                       "<th>类型</th><th>费用</th></tr>%2</table><p><a href=\"/dev/spectra\">题谱控制台</a></p>")
            .arg(objects.slowUploads() ? QStringLiteral("已开启") : QStringLiteral("已关闭"), rows)
            .toUtf8(),
        200, QByteArrayLiteral("text/html; charset=utf-8"));
}

}  // namespace

void installMediaControlPage(testing_support::TestServer& server, testing_support::ObjectStoreModel& objects,
                             testing_support::PendingMediaCalls& media) {
    server.on(QStringLiteral("dev/media"), QString(),
              [&objects, &media](const testing_support::RecordedRequest&) { return page(objects, media); });
    server.on(QStringLiteral("dev/media/slow"), QString(), [&objects, &media](const testing_support::RecordedRequest&) {
        // Each request flips the setting, so reloading this address turns slow uploads off again.
        objects.setSlowUploads(!objects.slowUploads());
        return page(objects, media);
    });
    server.on(QStringLiteral("dev/media/fail-next"), QString(), [&objects, &media](const testing_support::RecordedRequest&) {
        objects.failNextUpload();
        return page(objects, media);
    });
    std::printf("media control page: %sdev/media\n", qUtf8Printable(server.url().toString()));
    std::fflush(stdout);
}
