/*
 * A locator taken from an issue is turned into a display key, then into a position in a rich-text
 * document, and finally into a selection in a live editor. The search cases call the document
 * function directly with small hand-built documents, so the expected offsets can be counted by
 * eye. An embed takes up one position but gives no text, which is why the offsets run ahead of the
 * visible characters. The last case goes through a shown window, because focus exists only there.
 */
#include "node_editor/fields/issue_evidence_locate.h"
#include "node_editor/fields/locate_violation_in_editor.h"

#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using editor::IssueFieldLocator;
using node_editor::fields::EvidenceLocateResult;
using node_editor::fields::IssueEvidenceLocateMatch;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::Selection;

IssueFieldLocator locator(std::optional<QString> quote, QStringList keywords = {}, std::optional<QString> asset = {}) {
    IssueFieldLocator result;
    result.quote = std::move(quote);
    result.keywords = std::move(keywords);
    result.assetKey = std::move(asset);
    return result;
}

TEST(IssueEvidenceLocate, FieldPathsMapToDisplayKeys) {
    struct Case {
        std::optional<QString> path;
        std::optional<QString> key;
    };
    // Paths are trimmed before the lookup, and a path of blanks counts as no path. "content" and
    // "problem" share one key, while "node.ps" already is a key and comes back as it is.
    for (const auto& [path, key] : {Case{"title", "node.title"}, Case{" content ", "problem.content"},
                                    Case{"problem", "problem.content"}, Case{"node.ps", "node.ps"},
                                    Case{"  ", std::nullopt}, Case{std::nullopt, std::nullopt}}) {
        IssueFieldLocator l;
        l.fieldPath = path;
        EXPECT_EQ(node_editor::fields::violationFieldDisplayKey(l), key);
    }
    editor::IssueNavigationRequest request;
    EXPECT_FALSE(node_editor::fields::effectiveLocatorOf(request));
    request.fieldPath = "answer";
    EXPECT_EQ(node_editor::fields::effectiveLocatorOf(request)->fieldPath, QStringLiteral("answer"));
}

TEST(IssueEvidenceLocate, TextSkipsEmbedsAndTheFirstSearchTextFoundWins) {
    // "违" at 0, a formula at 1, "规词" at 2..3.
    const Delta document = Delta().insert("违").insertEmbed(Json{{"math", "x"}}).insert("规词 其他\n");
    // The blanks around the quote are dropped, and the quote goes before the keywords, so 2..4
    // wins although "其他" is there too, at 5..7.
    EXPECT_EQ(node_editor::fields::findViolationInDocument(document, locator(" 规词 ", {"其他"})),
              (EvidenceLocateResult{IssueEvidenceLocateMatch::text, Selection{2, 4}}));
    // A quote that isn't found does not end the search; the keywords are tried next.
    EXPECT_EQ(node_editor::fields::findViolationInDocument(document, locator("不在", {"其他"})),
              (EvidenceLocateResult{IssueEvidenceLocateMatch::text, Selection{5, 7}}));
    // The embed adds no text: "违规" runs across it.
    EXPECT_EQ(node_editor::fields::findViolationInDocument(document, locator("违规")),
              (EvidenceLocateResult{IssueEvidenceLocateMatch::text, Selection{0, 3}}));
    EXPECT_EQ(node_editor::fields::findViolationInDocument(document, locator("无")), EvidenceLocateResult{});
}

TEST(IssueEvidenceLocate, AssetsMatchByPathEndQueryOrLongContainedKeys) {
    const Delta document = Delta()
                               .insert("ab")
                               .insertEmbed(Json{{"image", "https://cdn.example/a/short"}})
                               .insertEmbed(Json{{"custom", Json{{"video", Json::array({"x", "cos://b/k\\long-key-0123456789?sig=1"})}}}})
                               .insert("\n");
    // A short key matches here because it is the whole last segment of the path.
    EXPECT_EQ(node_editor::fields::findViolationInDocument(document, locator(std::nullopt, {}, "short")),
              (EvidenceLocateResult{IssueEvidenceLocateMatch::media, Selection{2, 3}}));
    // The key sits in an array inside a nested object, after a backslash and before a query, and
    // is still found.
    EXPECT_EQ(node_editor::fields::findViolationInDocument(document, locator(std::nullopt, {}, "long-key-0123456789")),
              (EvidenceLocateResult{IssueEvidenceLocateMatch::media, Selection{3, 4}}));
    // Under 16 characters a key counts only at a path's end.
    EXPECT_EQ(node_editor::fields::findViolationInDocument(document, locator(std::nullopt, {}, "hort")),
              EvidenceLocateResult{});
    // These 18 characters start inside a segment and run into the query, so they match by
    // containment alone.
    EXPECT_EQ(node_editor::fields::findViolationInDocument(document, locator(std::nullopt, {}, "key-0123456789?sig")),
              (EvidenceLocateResult{IssueEvidenceLocateMatch::media, Selection{3, 4}}));
}

TEST(IssueEvidenceLocate, TheEditorSelectsTheEvidenceAndTakesTheFocusEvenWithoutIt) {
    QWidget window;
    auto* editor = new platform::richtext::RichTextEditor(
        platform::richtext::RichTextController::create(Delta().insert("前文 违规 后文\n")), &window);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(node_editor::fields::locateViolationInEditor(*editor, locator("违规")));
    EXPECT_EQ(editor->controller()->selection(), (Selection{3, 5}));
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("违规"));
    // The focus is dropped first, so that having it afterwards shows that the failed search took
    // it.
    editor->clearFocus();
    EXPECT_FALSE(node_editor::fields::locateViolationInEditor(*editor, locator("没有")));
    EXPECT_TRUE(editor->hasFocus());
}

}  // namespace
