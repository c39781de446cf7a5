/*
 * Checks how an author's to-do is built as JSON, embedded in a rich text document, read back and
 * found again. The save tests fix the clock and the id, so that whole payloads can be compared as
 * text. The insert tests apply the returned change to a document and check both the result and the
 * caret. The view and jump tests feed loosely typed JSON, since stored payloads can hold text
 * where a number is expected.
 */
#include "content/embeds/author_todo.h"
#include "content/format/stored_documents.h"
#include "content/format/stored_json.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::embeds;
using platform::richtext::Delta;
using platform::richtext::Selection;

const QString kAuthor = QStringLiteral("author-42");

// Builds a payload with fixed time, id and author, so equal input gives equal text. The content
// must not be blank, because the result is dereferenced unchecked; blank content is tested
// separately.
Json payloadOf(const QString& content, const std::optional<Json>& existing = std::nullopt) {
    AuthorTodoSave save;
    save.existing = existing;
    save.typeId = 3;
    save.content = content;
    save.signedInAuthorId = kAuthor;
    save.now = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123));
    save.newId = [] { return QStringLiteral("6f1b2c3d-4444-4e5f-8a9b-0c1d2e3f4a5b"); };
    return *buildAuthorTodoPayload(save);
}

TEST(AuthorNumber, IsAStableFiftyThreeBitHash) {
    // FNV-1a 64 of "a" is 0xaf63dc4c8601ec8c; its low 53 bits.
    EXPECT_EQ(authorNumberOf(QStringLiteral("a")), qint64(0xaf63dc4c8601ec8cULL & ((1ULL << 53) - 1)));
    EXPECT_EQ(authorNumberOf(kAuthor), authorNumberOf(QStringLiteral("author-42")));
    EXPECT_NE(authorNumberOf(kAuthor), authorNumberOf(QStringLiteral("author-43")));
    // Below 2^53 a whole number survives a trip through a double, which is how many JSON readers
    // hold numbers.
    EXPECT_LT(authorNumberOf(QStringLiteral("作者")), qint64(1) << 53);
}

TEST(AuthorTodoSave, WritesKeysInOrderAndCarriesEditsThrough) {
    // The outer spaces are trimmed and the inner one stays.
    const Json created = payloadOf(QStringLiteral("  检查图 2 "));
    // Comparing the encoded text, and not the JSON value, makes the order of the keys part of the
    // check.
    EXPECT_EQ(content::format::encodeJsonText(created),
              QStringLiteral(R"({"id":"6f1b2c3d-4444-4e5f-8a9b-0c1d2e3f4a5b","type_id":3,"content":"检查图 2","is_resolved":false,"author_id":%1,"created_at":"2024-05-06T07:08:09.123"})")
                  .arg(authorNumberOf(kAuthor)));

    // A text author id and an odd date from another client survive an edit.
    const Json foreign = Json::parse(R"({"id":"x-1","type_id":"2","content":"a","author_id":"77","created_at":"2020-01-01"})");
    const Json edited = payloadOf(QStringLiteral("b"), foreign);
    EXPECT_EQ(edited["id"], "x-1");
    EXPECT_EQ(edited["author_id"], "77");
    EXPECT_EQ(edited["created_at"], "2020-01-01");
    // The edit replaces the type, here the text "2" by the number 3, while id, author and date are
    // carried over exactly as they were written.
    EXPECT_EQ(edited["type_id"], 3);

    AuthorTodoSave empty;
    empty.content = QStringLiteral("   ");
    // Spaces alone trim to nothing, so no payload is built.
    EXPECT_FALSE(buildAuthorTodoPayload(empty));
    EXPECT_EQ(emptyTodoContentMessage(), QStringLiteral("请输入待办内容"));
    AuthorTodoSave anonymous;
    anonymous.content = QStringLiteral("x");
    // With nobody signed in the author is written as 0, and the key is not left out.
    EXPECT_EQ((*buildAuthorTodoPayload(anonymous))["author_id"], 0);
}

TEST(AuthorTodoInsert, GoesAtTheSelectionOrAtTheLastPosition) {
    const Json payload = payloadOf(QStringLiteral("t"));
    const Json embed = authorTodoEmbedValue(payload);
    struct Case {
        const char* name;
        Delta document;
        Selection selection;
        Delta change;
        qint64 caret;
    };
    const Delta text = Delta().insert(QStringLiteral("abcd\n"));
    // The text is 5 long with its line end, so the last position is 4, ahead of that line end. The
    // selection {3, 1} runs backwards: it starts at 1 and covers 2, and the caret lands after the
    // embed at 1 + 1 = 2. An offset of 40 is clamped to 4, which puts the caret at 5.
    const std::vector<Case> cases = {
        {"empty document", content::format::emptyDocument(), Selection::collapsed(0), Delta().insertEmbed(embed), 1},
        {"selected text is replaced", text, {3, 1}, Delta().retain(1).insertEmbed(embed).remove(2), 2},
        {"no selection: the last position", text, {}, Delta().retain(4).insertEmbed(embed), 5},
        {"past the end: clamped", text, Selection::collapsed(40), Delta().retain(4).insertEmbed(embed), 5},
    };
    for (const auto& c : cases) {
        const EmbedEdit edit = insertTodoEmbedAtSelection(c.document, c.selection, payload);
        EXPECT_EQ(edit.change, c.change) << c.name;
        EXPECT_EQ(edit.caret, c.caret) << c.name;
        EXPECT_TRUE(c.document.compose(edit.change).isDocument()) << c.name;
    }
    const auto replaced = replaceAuthorTodoEmbed(text, 2, payload);
    ASSERT_TRUE(replaced);
    // Index 1 is the embed because "ab" ahead of offset 2 forms the first operation.
    EXPECT_EQ(text.compose(replaced->change).ops()[1].embed(), embed);
    EXPECT_EQ(replaced->caret, 3);
    // Offset 5 is the end of the text, with nothing there to replace.
    EXPECT_FALSE(replaceAuthorTodoEmbed(text, 5, payload));
}

TEST(AuthorTodoView, OnlyItsAuthorSeesAToDo) {
    const QString number = QString::number(authorNumberOf(kAuthor));
    struct Case {
        const char* name;
        QString payload;
        std::optional<QString> signedIn;
        bool visible;
    };
    // The author matches as a number or as text. A payload without author is shown to whoever is
    // signed in, but with no author id even that one stays hidden.
    const std::vector<Case> cases = {
        {"own", QStringLiteral(R"({"author_id":%1})").arg(number), kAuthor, true},
        {"own, written as text", QStringLiteral(R"({"author_id":"%1"})").arg(number), kAuthor, true},
        {"another author's", QStringLiteral(R"({"author_id":5})"), kAuthor, false},
        {"without author: every author", QStringLiteral("{}"), kAuthor, true},
        {"no author id signed in", QStringLiteral("{}"), std::nullopt, false},
        {"not an object", QStringLiteral("[]"), kAuthor, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAuthorTodoVisible(Json::parse(c.payload.toStdString()), c.signedIn), c.visible) << c.name;
}

TEST(AuthorTodoView, ReadsLooseFieldsAndFallsBackToTheDefaultType) {
    // Numbers written as text are read, so "7" gives 7. The other fields have the wrong kind and
    // fall back one by one: empty content, not resolved, no author.
    const auto view = readAuthorTodoPayload(Json::parse(R"({"type_id":"7","content":5,"is_resolved":"yes","author_id":"x"})"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->typeId, 7);
    EXPECT_EQ(view->content, QString());
    EXPECT_FALSE(view->isResolved);
    EXPECT_FALSE(view->authorId);

    const std::vector<TodoTypeOption> options = {defaultTodoType(),
                                                 todoTypeOptionOf(2, QStringLiteral("排版"), {}, QStringLiteral("#10B981"))};
    // Type 9 is not among the options, as after a type was deleted, and the chip takes the default
    // type instead of vanishing.
    const auto deleted = authorTodoChipOf(Json::parse(R"({"type_id":9,"content":"c"})"), options, kAuthor, 0xFF000000);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->type, defaultTodoType());
    const auto typed = authorTodoChipOf(Json::parse(R"({"type_id":2,"is_resolved":true})"), options, kAuthor, 0xFF000000);
    // The type's own #10B981 is used with full alpha in front, and not the colour passed in.
    EXPECT_EQ(typed->color, 0xFF10B981U);
    EXPECT_TRUE(typed->resolved);
}

TEST(AuthorTodoJump, FindsTheToDoByItsTrimmedId) {
    const Json todo = authorTodoEmbedValue(Json::parse(R"({"id":" t-1 ","content":"x"})"));
    const Delta doc = Delta().insert(QStringLiteral("ab")).insertEmbed(Json{{"image", "i"}}).insertEmbed(todo).insert(QStringLiteral("\n"));
    // "ab" takes 2 positions and the image embed 1, so the to-do sits at 3. The stored id has
    // spaces around it and still matches.
    EXPECT_EQ(offsetOfAuthorTodo(doc, QStringLiteral("t-1")), 3);
    // A blank id trims to nothing and must not match any to-do.
    EXPECT_FALSE(offsetOfAuthorTodo(doc, QStringLiteral("  ")));
    EXPECT_FALSE(offsetOfAuthorTodo(doc, QStringLiteral("t-2")));
    // Trimming serves the comparison alone; the payload comes back with its spaces.
    EXPECT_EQ(authorTodoPayloadOfEmbed(todo), Json::parse(R"({"id":" t-1 ","content":"x"})"));
}

}  // namespace
