// Copy and paste at scale, on deterministic generated content.
//
// Copy: copyEditorSelection's work (the slice, its plain text, the HTML, the
// digest and the ticket) on stored documents of 128 KB, 1 MB and 8 MB.
// Paste: the toolkit's whole paste of browser-like pages and of our own
// export, 128 KB, 1 MB and 4 MB (the parse, the conversion, the rich-text
// hook, the insertion into a 1 MB document). Target: linear growth, 8x the
// input in at most 10x the time; the oN fit reports it.
#include "content/clipboard/clipboard_export.h"
#include "content/clipboard/editor_selection_copy.h"
#include "content/editor/app_quill_controller.h"
#include "generated_content.h"
#include "platform/json/json.h"
#include "platform/richtext/clipboard_actions.h"
#include "platform/richtext/html_document.h"
#include "platform/richtext/html_to_delta.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/rich_text_controller.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>

namespace {

using platform::richtext::Delta;

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * 1024;

const Delta& documentOf(qint64 bytes) {
    static std::map<qint64, Delta> cache;
    auto it = cache.find(bytes);
    if (it == cache.end()) it = cache.emplace(bytes, testing_clipboard::generatedDocument(bytes)).first;
    return it->second;
}

const QString& browserPageOf(qint64 bytes) {
    static std::map<qint64, QString> cache;
    auto it = cache.find(bytes);
    if (it == cache.end()) it = cache.emplace(bytes, testing_clipboard::generatedBrowserPage(bytes)).first;
    return it->second;
}

// Our own export of a generated document, grown to about `bytes` of UTF-8.
const QString& exportPageOf(qint64 bytes) {
    static std::map<qint64, QString> cache;
    auto it = cache.find(bytes);
    if (it == cache.end()) {
        qint64 documentBytes = bytes / 2;
        QString page;
        while (page.toUtf8().size() < bytes) {
            page = content::clipboard::deltaToClipboardHtml(testing_clipboard::generatedDocument(documentBytes), false);
            documentBytes += documentBytes / 4 + 1;
        }
        it = cache.emplace(bytes, page).first;
    }
    return it->second;
}

void BM_CopyEditorSelection(benchmark::State& state) {
    const qint64 bytes = state.range(0);
    const Delta& document = documentOf(bytes);
    platform::richtext::MemoryClipboardBridge bridge;
    platform::richtext::ClipboardBridgeOverride useBridge(bridge);
    auto controller = content::editor::createAppQuillController(document, {0, document.length()});
    for (auto _ : state) {
        auto copy = content::clipboard::copyEditorSelection(controller, false);
        benchmark::DoNotOptimize(bridge.contents.html);
    }
    state.SetComplexityN(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CopyEditorSelection)->Arg(128 * kKiB)->Arg(kMiB)->Arg(8 * kMiB)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

template <const QString& (*Page)(qint64)>
void pasteBenchmark(benchmark::State& state) {
    const qint64 bytes = state.range(0);
    const QString& page = Page(bytes);
    const Delta& target = documentOf(kMiB);
    platform::richtext::MemoryClipboardBridge bridge;
    platform::richtext::ClipboardBridgeOverride useBridge(bridge);
    bridge.contents = {QStringLiteral("page text"), page, std::nullopt};
    for (auto _ : state) {
        state.PauseTiming();
        auto controller = content::editor::createAppQuillController(target, platform::richtext::Selection::collapsed(target.length() / 2));
        state.ResumeTiming();
        auto pasted = platform::richtext::paste(controller);
        benchmark::DoNotOptimize(controller->length());
        state.PauseTiming();
        controller.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_PasteBrowserPage(benchmark::State& state) { pasteBenchmark<&browserPageOf>(state); }
void BM_PasteOwnExport(benchmark::State& state) { pasteBenchmark<&exportPageOf>(state); }
BENCHMARK(BM_PasteBrowserPage)->Arg(128 * kKiB)->Arg(kMiB)->Arg(4 * kMiB)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PasteOwnExport)->Arg(128 * kKiB)->Arg(kMiB)->Arg(4 * kMiB)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The parts of a paste: the bounded parse and the conversion.
void BM_ParseAndConvertBrowserPage(benchmark::State& state) {
    const QString& page = browserPageOf(state.range(0));
    for (auto _ : state) {
        const auto document = platform::richtext::HtmlDocument::parse(page);
        benchmark::DoNotOptimize(platform::richtext::htmlToDelta(document));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseAndConvertBrowserPage)->Arg(128 * kKiB)->Arg(kMiB)->Arg(4 * kMiB)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
