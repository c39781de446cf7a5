#include "content/format/stored_documents.h"

#include "fixture_files.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "qt_printers.h"

#include <gtest/gtest.h>

// The editor shows a Delta in a QTextDocument and relies on offsets mapping
// one to one: each "\n" a block break, each embed one object character,
// every other UTF-16 unit one position.
namespace {

using platform::richtext::Delta;

// Characters QTextCursor::insertText turns into something else: the line
// breaks become block breaks ("\r\n" two units into one) and the frame marks
// become block breaks too. Each is inserted alone, which keeps it one
// position.
bool isSpecial(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2029) || c == QChar(0x2028) ||
           c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == QChar(0xFFFC);
}

// Fills `document` the way the editor binding must, and gives the offsets at
// which it put the embeds.
std::vector<int> fill(QTextDocument& document, const Delta& delta) {
    QTextCursor cursor(&document);
    std::vector<int> embedOffsets;
    const qint64 total = delta.length();
    qint64 position = 0;
    for (const auto& op : delta.ops()) {
        if (op.isEmbed()) {
            embedOffsets.push_back(cursor.position());
            cursor.insertText(QString(QChar::ObjectReplacementCharacter));
            ++position;
            continue;
        }
        const QString& text = op.text();
        qsizetype runStart = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !isSpecial(text.at(i))) continue;
            if (i > runStart) cursor.insertText(text.mid(runStart, i - runStart));
            if (i < text.size()) {
                // The final "\n" is the document's own last block end.
                const bool lastBreak = text.at(i) == QLatin1Char('\n') && position + i == total - 1;
                if (text.at(i) == QLatin1Char('\n')) {
                    if (!lastBreak) cursor.insertBlock();
                } else {
                    cursor.insertText(QString(text.at(i)));
                }
            }
            runStart = i + 1;
        }
        position += text.size();
    }
    return embedOffsets;
}

std::vector<qint64> deltaEmbedOffsets(const Delta& delta) {
    std::vector<qint64> offsets;
    qint64 position = 0;
    for (const auto& op : delta.ops()) {
        if (op.isEmbed()) offsets.push_back(position);
        position += op.length();
    }
    return offsets;
}

TEST(TextDocumentContract, LengthsAndEmbedOffsetsMatchOneToOne) {
    for (const auto& name : testing_content::fixtureNames()) {
        const Delta delta = content::format::documentFromStoredText(testing_content::fixtureText(name));
        QTextDocument document;
        const auto offsets = fill(document, delta);
        EXPECT_EQ(document.characterCount(), delta.length()) << name.toStdString();
        const auto expected = deltaEmbedOffsets(delta);
        ASSERT_EQ(offsets.size(), expected.size()) << name.toStdString();
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_EQ(offsets[i], expected[i]) << name.toStdString();
            EXPECT_EQ(document.characterAt(offsets[i]), QChar::ObjectReplacementCharacter) << name.toStdString();
        }
    }
}

TEST(TextDocumentContract, InsertingSpecialsTogetherWouldShiftOffsets) {
    // The trap the binding avoids: "\r\n" given to insertText in one piece
    // becomes a single block break, so every later offset is one short.
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(document.characterCount(), 4);
    EXPECT_NE(document.characterCount(), Delta().insert(QStringLiteral("a\r\nb\n")).length());
}

}  // namespace
