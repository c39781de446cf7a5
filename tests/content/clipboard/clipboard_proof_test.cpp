/*
 * Exercises the proof that ties clipboard content to the controller that copied it. A copy issues
 * a ticket, records a second one for the legacy match, and writes HTML framed with a proof comment
 * and a marker; a paste parses that HTML and compares it with the tickets held by the target
 * controller. A strong result needs the issued ticket's proof, while the legacy result rests on
 * text, marker and a shorter lifetime, and serves one paste. The tests go from ids and encodings
 * to framing and then to whole evaluations. The ticket source is shared state that the fixture
 * installs and removes.
 */
#include "content/clipboard/clipboard_proof.h"

#include "content/clipboard/clipboard_text.h"
#include "platform/async/clock.h"
#include "platform/richtext/html_document.h"
#include "platform/richtext/rich_text_controller.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::clipboard;
using namespace std::chrono_literals;
using platform::richtext::HtmlDocument;
using platform::richtext::RichTextController;

// Gives each test its own virtual clock, draw counter and controller, plus helpers for the two
// sides of a copy and paste. Expiry is tested by advancing the clock, without real waiting.
class ClipboardProofTest : public ::testing::Test {
protected:
    // The time callback is left empty and the draws count up from 42, so successive draws differ
    // predictably. The lambda holds this, which is why the destructor must replace the source
    // before the fixture is gone.
    ClipboardProofTest() { setClipboardTicketSource({{}, [this](quint32) { return draws++; }}); }
    ~ClipboardProofTest() override { setClipboardTicketSource({}); }

    // Evaluates a clipboard the way a paste sees it: its HTML parsed once.
    ClipboardProofCheck evaluate(const std::optional<QString>& html, const std::optional<QString>& text,
                                 RichTextController& on) {
        // Missing HTML yields no document and therefore a null pointer below, which is distinct
        // from blank HTML, where an empty document is parsed.
        const std::optional<HtmlDocument> document =
            html ? std::optional<HtmlDocument>(HtmlDocument::parse(*html)) : std::nullopt;
        return evaluateClipboardProof(html, document ? &*document : nullptr, text, on);
    }

    // What a copy that wrote its HTML leaves, and the framed HTML.
    QString copy(RichTextController& on, const QString& text, LegacyCompatMode mode) {
        // Both tickets cover the same text: the issued one backs the strong proof, the recorded
        // one the legacy match. Only the issued ticket goes into the HTML, so a paste can pass the
        // strong check only through it.
        const auto ticket = issueClipboardTicket(on, text);
        recordClipboardTicket(on, mode, text);
        return wrapClipboardHtml(QStringLiteral("<p>") + text + QStringLiteral("</p>"), ClipboardProof::fromTicket(ticket));
    }

    // Declared before useClock, which refers to it; members are destroyed in reverse order, so the
    // override ends while the clock still exists.
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock{clock};
    quint32 draws = 42;
    std::shared_ptr<RichTextController> controller = RichTextController::create();
};

// An id joins the time in microseconds and a random draw padded to eight digits, so 42 becomes
// 00000042. Ticket times are in milliseconds: 1700000000123456 is cut to 1700000000123.
TEST_F(ClipboardProofTest, TicketIdsAndLifetimes) {
    setClipboardTicketSource({[] { return qint64(1700000000123456); }, [](quint32 bound) {
                                  EXPECT_EQ(bound, 2147483647u);
                                  return quint32(42);
                              }});
    EXPECT_EQ(newClipboardTicketId(), QStringLiteral("1700000000123456-00000042"));
    // The largest draw below the bound has ten digits, more than the padding, and must appear
    // whole. This source stays installed, so the tickets below share its fixed time.
    setClipboardTicketSource({[] { return qint64(1700000000123456); }, [](quint32) { return quint32(2147483646); }});
    EXPECT_EQ(newClipboardTicketId(), QStringLiteral("1700000000123456-2147483646"));

    // Line endings are normalized before the digest is taken, so a clipboard that rewrites "\n" as
    // "\r\n" still matches. An issued ticket lives 300000 ms, five minutes.
    const auto issued = issueClipboardTicket(*controller, QStringLiteral("a\r\nb"));
    EXPECT_EQ(issued.issuedAtMs, 1700000000123);
    EXPECT_EQ(issued.expiresAtMs, 1700000000123 + 300000);
    EXPECT_EQ(issued.normalizedText, QStringLiteral("a\nb"));
    EXPECT_EQ(issued.digest, clipboardDigest(QStringLiteral("a\nb")));
    EXPECT_FALSE(issued.legacyMode);

    // Set by hand to show that recording a new ticket clears it; otherwise one legacy paste would
    // block the match for later copies.
    clipboardProofStateOf(*controller).legacyUsed = true;
    const auto recorded = recordClipboardTicket(*controller, LegacyCompatMode::allowMissingHtml, QStringLiteral("x"));
    // A recorded ticket lives ten seconds, far less than the issued one, because its match rests
    // on weaker evidence than a proof.
    EXPECT_EQ(recorded.expiresAtMs - recorded.issuedAtMs, 10000);
    EXPECT_EQ(recorded.legacyMode, LegacyCompatMode::allowMissingHtml);
    EXPECT_FALSE(clipboardProofStateOf(*controller).legacyUsed);
    // Recording leaves the issued ticket in place, so the two kinds sit side by side in the
    // controller's state.
    EXPECT_EQ(clipboardProofStateOf(*controller).issuedTicket->id, issued.id);
    EXPECT_EQ(toString(LegacyCompatMode::requiresInternalHtmlMarker),
              QStringLiteral("LegacyCompatMode.requiresInternalHtmlMarker"));
    // Tickets are the controller's own.
    EXPECT_FALSE(clipboardProofStateOf(*RichTextController::create()).issuedTicket);
}

// The comment carries its fields as a form-encoded query, and reading it back must restore the
// same values or be refused as a whole.
TEST_F(ClipboardProofTest, ProofCommentsAreFormEncodedQueries) {
    const ClipboardProof proof{QStringLiteral("1700-00000042"), 1700, QStringLiteral("3:e71fa2190541574b")};
    EXPECT_EQ(clipboardProofComment(proof),
              QStringLiteral("<!--lor_van-quill-proof-v1:ticket=1700-00000042&issuedAtMs=1700&digest=3%3Ae71fa2190541574b-->"));
    // Picks characters that would break the query if written raw: a space becomes "+", so a real
    // "+" has to be %2B, and "&" and "=" become %26 and %3D. Non-ASCII text is encoded as UTF-8
    // bytes.
    const ClipboardProof odd{QStringLiteral("a b+c&d=e"), -5, QStringLiteral("1:线")};
    EXPECT_EQ(clipboardProofComment(odd),
              QStringLiteral("<!--lor_van-quill-proof-v1:ticket=a+b%2Bc%26d%3De&issuedAtMs=-5&digest=1%3A%E7%BA%BF-->"));

    struct Case {
        const char* name;
        QString payload;
        std::optional<ClipboardProof> proof;
    };
    // The three fields are found by name and the others skipped. An empty ticket or a number that
    // is not a plain decimal integer voids the whole proof; a negative one such as -5 is accepted.
    const std::vector<Case> cases = {
        {"a written payload reads back", "ticket=a+b%2Bc%26d%3De&issuedAtMs=-5&digest=1%3A%E7%BA%BF", odd},
        {"order and unknown names do not matter", "x&digest=d&v=1&issuedAtMs=7&ticket=t", ClipboardProof{"t", 7, "d"}},
        {"an empty ticket", "ticket=&issuedAtMs=7&digest=d", std::nullopt},
        {"a name without value", "ticket&issuedAtMs=7&digest=d", std::nullopt},
        {"issuedAtMs not a decimal integer", "ticket=t&issuedAtMs=0x10&digest=d", std::nullopt},
        {"issuedAtMs with a fraction", "ticket=t&issuedAtMs=1.5&digest=d", std::nullopt},
        {"a broken escape", "ticket=%zz&issuedAtMs=7&digest=d", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseClipboardProofPayload(c.payload), c.proof) << c.name;
}

// The JSON form follows the same strictness as the comment: a missing field, an empty ticket or
// the fractional 7.5 gives no proof, and unreadable input gives nullopt.
TEST_F(ClipboardProofTest, ProofsInJsonForm) {
    struct Case {
        const char* text;
        std::optional<ClipboardProof> proof;
    };
    const std::vector<Case> cases = {
        {R"({"ticket":"t","issuedAtMs":7,"digest":"d"})", ClipboardProof{"t", 7, "d"}},
        {R"({"ticket":"t","issuedAtMs":7.5,"digest":"d"})", std::nullopt},
        {R"({"ticket":"","issuedAtMs":7,"digest":"d"})", std::nullopt},
        {R"({"ticket":"t","digest":"d"})", std::nullopt},
        {R"(["t",7,"d"])", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ClipboardProof::parse(QString::fromUtf8(c.text)), c.proof) << c.text;
}

// Wrapping adds only the comments that are not there yet, so HTML that already carries a proof
// keeps it instead of gaining a second.
TEST_F(ClipboardProofTest, FramesHtmlOnlyWithWhatItLacks) {
    const ClipboardProof proof{QStringLiteral("t-00000001"), 9, QStringLiteral("0:x")};
    const QString comment = clipboardProofComment(proof);
    const QString marker = internalClipboardMarker();
    const QString frameStart = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
    const QString frameEnd = QStringLiteral("</body></html>");
    struct Case {
        const char* name;
        QString html;
        QString wrapped;
    };
    // In the last case nothing is missing, and even the html and body frame is left out. Its proof
    // payload is unreadable, so presence is judged by the comment's prefix and not by whether it
    // parses.
    const std::vector<Case> cases = {
        {"proof first, then the marker", "<p>a</p>", frameStart + comment + marker + "<p>a</p>" + frameEnd},
        {"a marker present: only the proof",
         marker + "<p>a</p>", frameStart + comment + marker + "<p>a</p>" + frameEnd},
        {"a proof present: only the marker",
         "<!--lor_van-quill-proof-v1:ticket=old&issuedAtMs=1&digest=d-->x",
         frameStart + marker + "<!--lor_van-quill-proof-v1:ticket=old&issuedAtMs=1&digest=d-->x" + frameEnd},
        {"a proof and the legacy marker: unchanged",
         "<!--gen-quill-internal--><!--lor_van-quill-proof-v1:\nanything-->x",
         "<!--gen-quill-internal--><!--lor_van-quill-proof-v1:\nanything-->x"},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapClipboardHtml(c.html, proof), c.wrapped) << c.name;
    // The legacy marker is still recognized when present but is not written to new HTML.
    EXPECT_FALSE(wrapClipboardHtml(QStringLiteral("x"), proof).contains(legacyInternalClipboardMarker()));
}

TEST_F(ClipboardProofTest, ReadsProofsAndMarkersFromCommentNodes) {
    // The first proof has an empty ticket, so the reader has to pass over it and take the second
    // rather than give up. The internal marker appears only inside the title attribute.
    const auto document = HtmlDocument::parse(QStringLiteral(
        "<!--lor_van-quill-proof-v1:ticket=&issuedAtMs=1&digest=d--><!--lor_van-quill-proof-v1:ticket=t2&issuedAtMs=2&"
        "digest=d2--><p title=\"<!--lor_van-quill-internal-->\">x</p>"));
    EXPECT_EQ(parseClipboardProof(document.comments()), (ClipboardProof{"t2", 2, "d2"}));
    // A marker inside an attribute value is no comment.
    EXPECT_FALSE(hasInternalClipboardMarker(document.comments()));
    EXPECT_TRUE(hasInternalClipboardMarker(HtmlDocument::parse(QStringLiteral("<!--gen-quill-internal-->")).comments()));
}

// Starts from a copy that passes, then changes one condition at a time: the issue time, the text,
// the proof comment, the controller and finally the clock.
TEST_F(ClipboardProofTest, AStrongProofNeedsTheIssuedTicketStillValidAndTheSameText) {
    const QString html = copy(*controller, QStringLiteral("力"), LegacyCompatMode::requiresInternalHtmlMarker);
    // Taken by value, so the altered proof below can be built without touching the controller's
    // own ticket.
    const auto issued = *clipboardProofStateOf(*controller).issuedTicket;
    const auto check = evaluate(html, QStringLiteral("力"), *controller);
    EXPECT_TRUE(check.strong);
    EXPECT_EQ(check.reason, QStringLiteral("strong-proof"));
    EXPECT_TRUE(check.hasInternalHtmlMarker);
    EXPECT_TRUE(check.hasProofMarker);
    // Without clipboard text the proof alone holds.
    EXPECT_TRUE(evaluate(html, std::nullopt, *controller).strong);

    // The ticket id and digest stay correct here; a difference of 1 ms in the issue time is enough
    // to lose the strong result.
    ClipboardProof offByOne = ClipboardProof::fromTicket(issued);
    ++offByOne.issuedAtMs;
    struct Case {
        const char* name;
        QString html;
        QString text;
    };
    const std::vector<Case> cases = {
        {"issuedAtMs differs by one", wrapClipboardHtml("<p>力</p>", offByOne), "力"},
        {"another text on the clipboard", html, "别的"},
        {"no proof comment", internalClipboardMarker() + "<p>力</p>", "力"},
    };
    for (const auto& c : cases) {
        const auto other = evaluate(c.html, c.text, *controller);
        EXPECT_FALSE(other.strong) << c.name;
    }
    // Another controller never holds this copy's proof.
    EXPECT_EQ(evaluate(html, QStringLiteral("力"), *RichTextController::create()).reason, QStringLiteral("no-proof"));
    // Valid up to and including its expiry.
    clock.advance(300000ms);
    // The same proof has been accepted before and still holds, so a strong proof is not used up by
    // a paste, unlike the legacy match. At 300000 ms it is exactly at its expiry; one more
    // millisecond ends it.
    EXPECT_TRUE(evaluate(html, QStringLiteral("力"), *controller).strong);
    clock.advance(1ms);
    EXPECT_FALSE(evaluate(html, QStringLiteral("力"), *controller).strong);
}

// Follows the legacy match through its conditions: the first evaluation uses it up, and a fresh
// copy then meets HTML without the marker, a different text and an expired ticket.
TEST_F(ClipboardProofTest, ALegacyMatchServesOnePasteWithinTenSeconds) {
    copy(*controller, QStringLiteral("a\nb"), LegacyCompatMode::requiresInternalHtmlMarker);
    const QString markedWithoutProof = internalClipboardMarker() + QStringLiteral("<p>a</p>");
    // Matches "a\nb" because "\r\n" becomes "\n" and line breaks at the end are ignored. A
    // trailing space is not, as "a\nb " shows further down.
    const auto first = evaluate(markedWithoutProof, QStringLiteral("a\r\nb\n\n"), *controller);
    EXPECT_TRUE(first.legacy);
    EXPECT_FALSE(first.strong);
    EXPECT_EQ(first.reason, QStringLiteral("legacy-compat"));
    EXPECT_FALSE(first.hasProofMarker);
    // Nothing changed except that the match has been used, so an identical clipboard is now
    // refused.
    EXPECT_EQ(evaluate(markedWithoutProof, QStringLiteral("a\nb"), *controller).reason, QStringLiteral("no-proof"));

    // A new copy clears the used mark; the marker is required, and so is time.
    copy(*controller, QStringLiteral("a\nb"), LegacyCompatMode::requiresInternalHtmlMarker);
    EXPECT_EQ(evaluate(QStringLiteral("<p>a</p>"), QStringLiteral("a\nb"), *controller).reason, QStringLiteral("no-proof"));
    EXPECT_EQ(evaluate(markedWithoutProof, QStringLiteral("a\nb "), *controller).reason, QStringLiteral("no-proof"));
    // One millisecond past the ten-second lifetime. The issued ticket would still be valid, but
    // this HTML carries no proof to claim it.
    clock.advance(10001ms);
    EXPECT_EQ(evaluate(markedWithoutProof, QStringLiteral("a\nb"), *controller).reason, QStringLiteral("no-proof"));
}

// With allowMissingHtml the text alone must match, and HTML with real content shows that something
// else wrote the clipboard. HTML of whitespace only counts as missing.
TEST_F(ClipboardProofTest, APlainTextCopyMatchesOnlyWithoutHtml) {
    struct Case {
        const char* name;
        std::optional<QString> html;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no HTML", std::nullopt, "legacy-compat"},
        {"blank HTML", QStringLiteral(" \n "), "legacy-compat"},
        {"any HTML", QStringLiteral("<b>x</b>"), "no-proof"},
    };
    for (const auto& c : cases) {
        // Recorded anew for each case, since a successful match marks the ticket as used and would
        // make the next case fail for the wrong reason.
        recordClipboardTicket(*controller, LegacyCompatMode::allowMissingHtml, QStringLiteral("t"));
        EXPECT_EQ(evaluate(c.html, QStringLiteral("t"), *controller).reason, QString::fromLatin1(c.reason)) << c.name;
    }
}

}  // namespace
