/*
 * Checks how a table embed gets into a rich text document, is found again, rewritten and removed.
 * The tests build a controller from a Delta, where an embed takes up one position, then act either
 * at the selection or through a locator taken at an offset. A locator still works after the
 * document has changed, as long as exactly one table matches it. Edits are checked by comparing
 * embeds or whole documents, along with the caret they leave.
 */
#include "content/tables/table_document.h"
#include "content/tables/table_edit_state.h"

#include "content/format/table_embeds.h"
#include "platform/richtext/rich_text_controller.h"

#include "table_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace content::tables;
using content::format::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::Selection;
using tables_testing::gridTable;

// The encoded table sits under the key as a JSON string, not as a nested object.
Json formOne(const content::format::TableEmbedData& table) { return Json{{"table", table.encode().toStdString()}}; }
// The same value one level deeper: the inner object is itself dumped to a string, so it has to be
// parsed before the table's own text can be reached.
Json formTwo(const content::format::TableEmbedData& table) {
    return Json{{"custom", Json{{"table", table.encode().toStdString()}}.dump()}};
}

TEST(TableDocumentTest, ANewTableGoesInPlaceOfTheSelectionOrBeforeTheLastLineBreak) {
    const auto table = newDefaultTableEmbed();
    EXPECT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.version, 1);
    // Ids must differ between calls, because a table whose value has changed is found by its id.
    EXPECT_NE(table.id, newDefaultTableEmbed().id);
    EXPECT_EQ(table.encode().size() > 0, true);

    // With no selection (-1) the table goes in at 4, just before the closing line break, and the
    // caret lands behind it at 5.
    auto controller = RichTextController::create(Delta().insert("abcd\n"), Selection{-1, -1});
    EXPECT_EQ(insertTableAtSelection(*controller, table), 4);
    EXPECT_EQ(controller->selection(), Selection::collapsed(5));

    // A backward selection, from 3 to 1: the smaller end is the insert position, and "bc" is
    // replaced.
    controller = RichTextController::create(Delta().insert("abcd\n"), Selection{3, 1});
    EXPECT_EQ(insertTableAtSelection(*controller, table), 1);
    const auto expected = Delta().insert("a").insertEmbed(formOne(table)).insert("d\n");
    EXPECT_EQ(controller->document(), expected);
    // Byte for byte: the stored text of a new table as it is written.
    const std::string text = controller->document().ops()[1].embed()["table"].get<std::string>();
    // Strings are compared, so key order counts. An empty cell keeps its empty runs list, and a
    // table without a caption writes no caption key.
    EXPECT_EQ(text, R"({"id":")" + table.id.toStdString() +
                        R"(","version":1,"rows":[{"cells":[{"runs":[]},{"runs":[]}]},{"cells":[{"runs":[]},{"runs":[]}]}]})");
}

TEST(TableDocumentTest, WriteBackKeepsTheFormAndPutsTheCaretAfterTheTable) {
    const auto table = gridTable(2, 2);
    auto edited = table;
    edited.caption = QStringLiteral("新表题");
    for (const bool custom : {false, true}) {
        const Json embed = custom ? formTwo(table) : formOne(table);
        auto controller = RichTextController::create(Delta().insert("x").insertEmbed(embed).insert("\n"));
        const auto locator = TableEmbedLocator::at(controller, 1);
        ASSERT_TRUE(locator);
        ASSERT_TRUE(writeTableBack(*locator, edited));
        const auto& written = controller->document().ops()[1].embed();
        EXPECT_EQ(written, custom ? formTwo(edited) : formOne(edited));
        // The table starts at 1 and is one position long, so the caret belongs at 2.
        EXPECT_EQ(controller->selection(), Selection::collapsed(2));
    }
}

TEST(TableDocumentTest, LocatingAMovedTable) {
    const auto table = gridTable(2, 2);
    // The copy keeps the id, so it differs in value but still matches by id.
    auto other = table;
    other.caption = QStringLiteral("另一个");
    auto controller = RichTextController::create(Delta().insert("ab").insertEmbed(formOne(table)).insert("\n"));
    const auto locator = *TableEmbedLocator::at(controller, 2);
    EXPECT_EQ(locateTableEmbed(locator), 2);

    struct Case {
        const char* name;
        Delta document;
        // Empty means the locator has to give up: with two equal matches, picking one could change
        // the wrong table.
        std::optional<qint64> offset;
    };
    const Case cases[] = {
        {"moved, the same value", Delta().insertEmbed(formOne(table)).insert("abc\n"), 0},
        {"moved into the custom form", Delta().insert("a").insertEmbed(formTwo(table)).insert("\n"), 1},
        {"changed, found by its id", Delta().insert("abcd").insertEmbed(formOne(other)).insert("\n"), 4},
        {"two copies of one value", Delta().insertEmbed(formOne(table)).insertEmbed(formOne(table)).insert("\n"), std::nullopt},
        {"two values with one id", Delta().insertEmbed(formOne(other)).insert("x").insertEmbed(formTwo(other)).insert("\n"), std::nullopt},
        {"gone", Delta().insert("abc\n"), std::nullopt},
    };
    for (const auto& c : cases) {
        // The range stops one short of the length to spare the final line break. The locator was
        // taken at 2, and no case has its table there, so the old offset alone never gives the
        // answer.
        controller->replace(0, controller->length() - 1, c.document);
        EXPECT_EQ(locateTableEmbed(locator), c.offset) << c.name;
    }
    // The last case: nothing to write back, the document stays.
    const auto before = controller->document();
    EXPECT_FALSE(writeTableBack(locator, other));
    EXPECT_FALSE(deleteTableEmbed(locator));
    EXPECT_EQ(controller->document(), before);
}

TEST(TableDocumentTest, DeleteLeavesTheCaretWhereTheTableWas) {
    const auto table = gridTable(1, 1);
    auto controller = RichTextController::create(Delta().insert("ab").insertEmbed(formOne(table)).insert("c\n"));
    ASSERT_TRUE(deleteTableEmbed(*TableEmbedLocator::at(controller, 2)));
    EXPECT_EQ(controller->document(), Delta().insert("abc\n"));
    EXPECT_EQ(controller->selection(), Selection::collapsed(2));
    // Position 0 now holds a letter, not an embed, so there is no locator to give.
    EXPECT_FALSE(TableEmbedLocator::at(controller, 0));
}

TEST(TableDocumentTest, ANewTableSavedUnchangedIsTheEmbedItStartedAs) {
    const auto table = newDefaultTableEmbed();
    // The trip through the edit state must keep the id, the version and the empty cells, since the
    // encoded text is compared next. Any difference would make saving without a change alter the
    // document.
    const auto saved = tableToSave(TableEditState::fromTable(table), table);
    EXPECT_EQ(makeTableEmbed(saved, QStringLiteral("table")), formOne(table));
}

}  // namespace
