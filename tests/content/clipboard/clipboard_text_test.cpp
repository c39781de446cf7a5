/*
 * Feeds tables of input and expected output to the clipboard text helpers: normalisation, the
 * digest built on it, and the exact and loose comparison of two texts. Nothing is shared between
 * the tests. A second pass over normalised text must change nothing, and the exact comparison must
 * give the same answer with its arguments swapped.
 */
#include "content/clipboard/clipboard_text.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::clipboard;

TEST(ClipboardText, NormalisesLineBreaksInvisiblesAndPercentEscapes) {
    struct Case {
        QString text;
        QString normalized;
    };
    // CR LF becomes one LF and a lone CR becomes one of its own, so "\r\r\n" gives two. A percent
    // sign needs two hex digits to count as an escape: %5e turns into %5E, while %g1 and %a stay.
    const std::vector<Case> cases = {
        {"a\r\nb\rc\u2028d\u2029e", "a\nb\nc\nd\ne"},
        {"\r\r\n", "\n\n"},
        {"x\u200By\uFEFFz", "xyz"},
        {"[[math:%5e2%2f]] 100%", "[[math:%5E2%2F]] 100%"},
        {"%g1 %a", "%g1 %a"},
        // Removal comes first, so the escape it joins is upper-cased too.
        {"%\u200B2f", "%2F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalizeClipboardText(c.text), c.normalized) << c.text.toStdString();
        EXPECT_EQ(normalizeClipboardText(c.normalized), c.normalized) << "idempotent: " << c.text.toStdString();
    }
}

TEST(ClipboardText, DigestsUtf16UnitsWhole) {
    EXPECT_EQ(clipboardDigest(QStringLiteral("abc")), QStringLiteral("3:e71fa2190541574b"));
    EXPECT_EQ(clipboardDigest(QStringLiteral("线")), QStringLiteral("1:af9e324c86650cae"));
    EXPECT_EQ(clipboardDigest(QString()), QStringLiteral("0:cbf29ce484222325"));
    // The text is normalised first: CR LF digests as LF.
    EXPECT_EQ(clipboardDigest(QStringLiteral("a\r\nb")), clipboardDigest(QStringLiteral("a\nb")));
    // U+1F600 is a surrogate pair, so the count before the colon is 2 for one visible character.
    EXPECT_EQ(clipboardDigest(QStringLiteral("\U0001F600")).left(2), QStringLiteral("2:"));
}

TEST(ClipboardText, MatchesUpToTrailingBreaksOnly) {
    struct Case {
        QString a;
        QString b;
        bool matches;
    };
    // CR, LF and NUL are ignored at the end, on either side. A space stops that: in "abc\n " the
    // break is no longer trailing and counts as content.
    const std::vector<Case> cases = {
        {"abc", "abc", true},
        {"abc\n\n", "abc", true},
        {"abc", QStringLiteral("abc\r\n") + QChar(u'\0'), true},
        {"abc\n", "abc\r", true},
        {"abc ", "abc", false},
        {"abc\n ", "abc", false},
        {"\nabc", "abc", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clipboardTextsMatch(c.a, c.b), c.matches) << c.a.toStdString() << " / " << c.b.toStdString();
        EXPECT_EQ(clipboardTextsMatch(c.b, c.a), c.matches) << "symmetric";
    }
}

TEST(ClipboardText, MatchesPlaceholdersLoosely) {
    struct Case {
        const char* name;
        QString a;
        QString b;
        bool matches;
    };
    // The number of placeholders may differ by one: two against one match, three against one do
    // not.
    const std::vector<Case> cases = {
        {"a formula placeholder against an object character", "x[[math:a%5E2]]y", "x\uFFFCy", true},
        {"a replacement character against an object character", "x\uFFFDy", "x\uFFFCy", true},
        {"one object more on one side", "x\uFFFC\uFFFCy\n", "x\uFFFCy", true},
        {"two objects more", "x\uFFFC\uFFFC\uFFFCy", "x\uFFFCy", false},
        {"a placeholder is needed on both sides", "xy", "x\uFFFCy", false},
        {"the text around must be equal", "x\uFFFCz", "x\uFFFCy", false},
    };
    for (const auto& c : cases) EXPECT_EQ(looseClipboardTextsMatch(c.a, c.b), c.matches) << c.name;
}

}  // namespace
