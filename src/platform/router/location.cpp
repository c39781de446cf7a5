/*
 * Splits a location's text into path and query and joins them again; toString gives back the
 * parsed text without its fragment, because the query is kept undecoded.
 */
#include "platform/router/location.h"

namespace platform::router {

Location Location::parse(QStringView text) {
    // Cut first, so a "?" inside the fragment starts no query: "/a#b?c" has the path "/a".
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0) text = text.first(hash);
    Location location;
    const qsizetype question = text.indexOf(u'?');
    if (question < 0) {
        location.path = text.toString();
        return location;
    }
    location.path = text.first(question).toString();
    const QStringView query = text.sliced(question + 1);
    location.rawQuery = query.toString();
    location.values = QueryValues::parse(query);
    return location;
}

QString Location::toString() const {
    if (!rawQuery) return path;
    return path + u'?' + *rawQuery;
}

}  // namespace platform::router
