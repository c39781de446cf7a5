/*
 * Builds one JSON record and repeats it in an array until a wanted body size is nearly reached.
 * The constructor fixes the record and the count; `pieces()` streams the array from these, and
 * `whole()` joins the same pieces, so both give identical bytes.
 */
#pragma once

#include "support/server/scripted_response.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace testing_support {

// A list of help topics of about 2 kB each, mostly Chinese text as the
// service's answers are, each with two links.
struct LargeAnswer {
    QByteArray record;
    qint64 count = 0;

    explicit LargeAnswer(qint64 bytes) {
        // Eight characters of three UTF-8 bytes each, 40 times, make 960 bytes; the cuts at 120
        // and 60 bytes below are multiples of three and so split no character.
        const QByteArray text = QStringLiteral("知识图谱节点内容").repeated(40).toUtf8();
        const QByteArray link = R"({"__className__":"HelpTopicLink","id":7,"topicId":"5b0c3e6e-52a4-4a8b-9a7e-0c8a9f3b2d11",)"
                                R"("channel":"bilibili","label":")" + text.left(120) +
                                R"(","url":"https://www.bilibili.com/video/BV1xx411c7mD","enabled":true,"sortOrder":1,)"
                                R"("createdBy":"5b0c3e6e-52a4-4a8b-9a7e-0c8a9f3b2d11",)"
                                R"("updatedBy":"5b0c3e6e-52a4-4a8b-9a7e-0c8a9f3b2d11",)"
                                R"("createdAt":"2026-05-01T08:30:00.000Z","updatedAt":"2026-05-01T08:30:00.000Z"})";
        record = R"({"__className__":"HelpTopicAdminDetail","id":"5b0c3e6e-52a4-4a8b-9a7e-0c8a9f3b2d11",)"
                 R"("topicKey":"mindmap.basics","title":")" + text.left(60) + R"(","description":")" + text +
                 R"(","enabled":true,"sortOrder":3,"createdBy":"5b0c3e6e-52a4-4a8b-9a7e-0c8a9f3b2d11",)"
                 R"("updatedBy":"5b0c3e6e-52a4-4a8b-9a7e-0c8a9f3b2d11","createdAt":"2026-05-01T08:30:00.000Z",)"
                 R"("updatedAt":"2026-05-01T08:30:00.000Z","links":[)" + link + ',' + link + "]}";
        // n records take 2 brackets, n * size bytes and n - 1 commas. With a record of 9 bytes and
        // 32 wanted, (32 - 2 + 1) / 10 gives 3 records and a length of 31.
        count = (bytes - 2 + 1) / (record.size() + 1);
    }
    [[nodiscard]] qint64 length() const { return 2 + count * record.size() + (count - 1); }

    // The body, a few dozen records at a time.
    [[nodiscard]] BodyPieces pieces() const {
        // The position is shared by copies of the returned function, while each call of `pieces()`
        // starts at the first record again.
        auto next = std::make_shared<qint64>(0);
        return [record = record, count = count, next] {
            if (*next > count) return QByteArray();
            QByteArray piece;
            if (*next == 0) piece += '[';
            for (int i = 0; i < 32 && *next < count; ++i, ++*next) {
                if (*next > 0) piece += ',';
                piece += record;
            }
            // Moving one past `count` marks the closing bracket as sent, so the next call returns
            // the empty piece that ends the body.
            if (*next == count) {
                piece += ']';
                ++*next;
            }
            return piece;
        };
    }

    // The whole body at once, for work that needs no server.
    [[nodiscard]] QByteArray whole() const {
        QByteArray body;
        body.reserve(length());
        const auto next = pieces();
        for (QByteArray piece = next(); !piece.isEmpty(); piece = next()) body += piece;
        return body;
    }
};

}  // namespace testing_support
