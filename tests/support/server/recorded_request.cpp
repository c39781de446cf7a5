/*
 * Turns an incoming Qt HTTP request into a plain record that outlives it: recordRequest copies the
 * path, headers and raw body, then splits a JSON object body into its method and its arguments,
 * and the two header lookups read what it stored.
 */
#include "support/server/recorded_request.h"

#include "support/server/wire_json.h"

#include <QHttpServerRequest>
#include <QMetaEnum>

namespace testing_support {

namespace {

QString verbOf(QHttpServerRequest::Method method) {
    const auto verbs = QMetaEnum::fromType<QHttpServerRequest::Method>();
    return QString::fromLatin1(verbs.valueToKey(static_cast<int>(method))).toUpper();
}

}  // namespace

QByteArray RecordedRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(QByteArrayView name) const {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

RecordedRequest recordRequest(const QHttpServerRequest& request, int index) {
    RecordedRequest recorded;
    recorded.index = index;
    recorded.httpMethod = verbOf(request.method());
    recorded.endpoint = request.url().path();
    if (recorded.endpoint.startsWith(u'/')) recorded.endpoint.remove(0, 1);
    for (const auto& [key, value] : request.headers()) recorded.headers.append({key.toLower(), value});
    recorded.body = request.body();

    const auto parsed = parseWireJson(recorded.body);
    // A body that does not parse, or that holds something other than an object, still gives a
    // record, with its raw bytes kept and bodyIsJsonObject left false.
    if (!parsed || !parsed->is_object()) return recorded;
    recorded.bodyIsJsonObject = true;
    for (const auto& [key, value] : parsed->items()) {
        // A method member that is not a string leaves the method empty and is kept out of args as
        // well.
        if (key == "method") {
            if (value.is_string()) recorded.method = QString::fromStdString(value.get<std::string>());
            continue;
        }
        recorded.args[key] = value;
    }
    return recorded;
}

}  // namespace testing_support

