/*
 * Parses HTML text into an HtmlDocument and checks the comments, image sources and markup flag
 * read from its tree. A parse that breaks a limit does not throw: it gives a document whose status
 * names the limit and whose queries still answer. The last test feeds very large, badly nested
 * pages through the parser and on into htmlToDelta, and bounds the time both take together.
 */
#include "platform/richtext/html_document.h"

#include "platform/richtext/html_to_delta.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using platform::richtext::HtmlDocument;
using platform::richtext::HtmlParseLimits;
using Status = HtmlDocument::Status;

// Repeats whole pieces up to the given size and never beyond it: <div> with a size of 12 gives two
// pieces, 10 characters. The size is counted in QString units, which equal UTF-8 bytes only for
// ASCII pieces. The piece must not be empty, or the loop would not end.
QString repeated(const QString& piece, qsizetype bytes) {
    QString out;
    out.reserve(bytes);
    while (out.size() + piece.size() <= bytes) out += piece;
    return out;
}

TEST(HtmlDocument, FindsCommentsImagesAndMarkupOnTheParsedTree) {
    struct Case {
        const char* name;
        const char* html;
        QStringList comments;
        QStringList images;
        bool markup;
    };
    // The html, head, meta and body tags do not count as markup, but a span or a paragraph does.
    // Comment text is kept with its blanks, and an img inside a comment or a script is plain text
    // to the parser, so it gives no source.
    const std::vector<Case> cases = {
        {"a copy's frame is no markup",
         "<html><head><meta charset=\"utf-8\"></head><body><!--lor_van-quill-internal-->[[math:x]]</body></html>",
         {"lor_van-quill-internal"}, {}, false},
        {"plain text is no markup", "just text", {}, {}, false},
        {"a span is markup", "<span>x</span>", {}, {}, true},
        {"an image inside a comment is no image and no markup", "<!-- <img src=\"a.png\"> -->", {" <img src=\"a.png\"> "}, {}, false},
        {"an image in script text is no image", "<script>x='<img src=b.png>'</script>", {}, {}, true},
        {"only src counts, quoted values keep their blanks",
         "<img data-src=\"lazy.png\" src=\"a b.png\"><img src='c.png'><img alt=x>", {}, {"a b.png", "c.png"}, true},
        {"comments in document order", "<!--a--><p><!--b--></p><!--c-->", {"a", "b", "c"}, {}, true},
    };
    for (const auto& c : cases) {
        const auto document = HtmlDocument::parse(QString::fromUtf8(c.html));
        EXPECT_TRUE(document.isReadable()) << c.name;
        EXPECT_EQ(document.comments(), c.comments) << c.name;
        EXPECT_EQ(document.imageSources(), c.images) << c.name;
        EXPECT_EQ(document.hasMarkup(), c.markup) << c.name;
    }
}

TEST(HtmlDocument, LeavesAParseThatBreaksItsLimitsUnreadable) {
    const QString page = repeated(QStringLiteral("<p><b>x</b> <img src=\"https://x/y.png\"><!--c--></p>"), 64 * 1024);
    struct Case {
        const char* name;
        HtmlParseLimits limits;
        Status expected;
    };
    HtmlParseLimits tooLarge;
    // The page is ASCII, so its size equals its UTF-8 length and this limit is exactly one byte
    // short.
    tooLarge.maxInputBytes = page.size() - 1;
    HtmlParseLimits tinyBudget;
    // With nothing added per input byte, the budget stays at 4096 bytes however long the page is,
    // too little for the tree of a 64 KiB page.
    tinyBudget.budgetBase = 4096;
    tinyBudget.budgetPerInputByte = 0;
    HtmlParseLimits noTime;
    // A negative deadline has passed before parsing starts, so the case does not depend on the
    // speed of the machine. The share per MiB is zero so that the page size cannot extend it.
    noTime.deadline = std::chrono::milliseconds(-1);
    noTime.deadlinePerMiB = std::chrono::milliseconds(0);
    const std::vector<Case> cases = {
        {"over the size limit", tooLarge, Status::tooLarge},
        {"over the memory budget", tinyBudget, Status::overBudget},
        {"past the deadline", noTime, Status::pastDeadline},
    };
    for (const auto& c : cases) {
        const auto document = HtmlDocument::parse(page, c.limits);
        EXPECT_EQ(document.status(), c.expected) << c.name;
        // Unreadable HTML carries nothing and counts as markup.
        EXPECT_TRUE(document.comments().isEmpty()) << c.name;
        EXPECT_TRUE(document.imageSources().isEmpty()) << c.name;
        EXPECT_TRUE(document.hasMarkup()) << c.name;
        // There is no tree to walk in this state, so code that uses the node must expect null.
        EXPECT_EQ(document.documentNode(), nullptr) << c.name;
    }
    // The same page within the default limits reads.
    EXPECT_TRUE(HtmlDocument::parse(page).isReadable());
    // The limit counts UTF-8 bytes: three per Chinese character.
    HtmlParseLimits sixBytes;
    // Two characters of three bytes each fill the limit of 6 exactly and still pass; the added x
    // makes 7.
    sixBytes.maxInputBytes = 6;
    EXPECT_TRUE(HtmlDocument::parse(QStringLiteral("力学"), sixBytes).isReadable());
    EXPECT_EQ(HtmlDocument::parse(QStringLiteral("力学x"), sixBytes).status(), Status::tooLarge);
}

// Pages that keep gumbo busy for seconds, grow its tree quadratically or would
// overflow the stack of a recursive free: each ends promptly, whatever it
// gives, and what it gives can be walked.
TEST(HtmlDocument, EndsPathologicalPagesPromptly) {
    const qsizetype mib = 1024 * 1024;
    // Opens 4000 b elements that are never closed and then starts many paragraphs. HTML parsing
    // reopens unclosed formatting elements in each new paragraph but keeps at most three identical
    // ones, so the ids must differ for all of them to be repeated.
    const auto misnested = [](qsizetype bytes) {
        QString page = QStringLiteral("<p>");
        for (int i = 0; i < 4000; ++i) page += QStringLiteral("<b id=%1>x").arg(i);
        return page + repeated(QStringLiteral("<p>x"), bytes - page.size());
    };
    struct Case {
        const char* name;
        QString page;
    };
    // Two sizes, so that growth worse than linear shows at the larger one. In the comment case,
    // size - 8 leaves room for the four opening and three closing characters.
    for (const qsizetype size : {mib, 8 * mib - 64}) {
        const std::vector<Case> cases = {
            {"nested divs", repeated(QStringLiteral("<div>"), size)},
            {"nested tables", repeated(QStringLiteral("<table><tr><td>"), size)},
            {"misnested formatting with distinct attributes", misnested(size)},
            {"one long comment", QStringLiteral("<!--") + repeated(QStringLiteral("x"), size - 8) + QStringLiteral("-->")},
        };
        for (const auto& c : cases) {
            const auto started = std::chrono::steady_clock::now();
            // The status is not checked, because a page may end at a limit or be read in full.
            // Either way htmlToDelta must cope with the document, and its time counts towards the
            // bound.
            const auto document = HtmlDocument::parse(c.page);
            (void)platform::richtext::htmlToDelta(document);
            const auto elapsed = std::chrono::steady_clock::now() - started;
            EXPECT_LT(elapsed, std::chrono::seconds(10)) << c.name << " at " << size << " bytes";
        }
    }
}

}  // namespace
