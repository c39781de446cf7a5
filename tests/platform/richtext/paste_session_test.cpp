#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/paste_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

using platform::richtext::HtmlDocument;
using platform::richtext::MemoryClipboardBridge;
using platform::richtext::PasteSession;

// A paste of some megabytes, as a long document copied from a web page.
QString largePaste() {
    QString html = QStringLiteral("<html><body>");
    const QString paragraph = QStringLiteral("<p>知识图谱的节点内容 <b>加粗</b> and <i>some</i> text.</p>");
    while (html.size() < 5'000'000) html += paragraph;
    return html + QStringLiteral("<img src=\"https://example.com/last.png\"></body></html>");
}

// Checked and parsed on the UI thread, a paste this large held the window for
// the whole parse; now the UI thread's timers keep firing while a worker does
// both.
TEST(PasteSessionTest, ALargePasteIsParsedWithoutStallingTheUiThread) {
    MemoryClipboardBridge bridge;
    bridge.contents.html = largePaste();
    PasteSession session(bridge);

    qint64 largestGap = 0;
    QElapsedTimer sinceTick;
    QTimer pinger;
    QObject::connect(&pinger, &QTimer::timeout, [&] { largestGap = std::max(largestGap, sinceTick.restart()); });
    const HtmlDocument* document = nullptr;
    bool done = false;
    auto paste = [&]() -> QCoro::Task<> {
        document = co_await session.htmlDocument();
        done = true;
    };
    sinceTick.start();
    pinger.start(5);
    auto running = paste();
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 60'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    pinger.stop();
    // A paste handled whole inside the first call never let a tick through.
    largestGap = std::max(largestGap, sinceTick.elapsed());

    ASSERT_TRUE(done);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isReadable());
    EXPECT_EQ(document->imageSources(), QStringList{QStringLiteral("https://example.com/last.png")});
    EXPECT_LT(largestGap, 50) << "the UI thread stalled for " << largestGap << " ms";
    std::cout << "largest UI gap " << largestGap << " ms\n";
}

}  // namespace
