// Two ratios, each measured in the same run:
// - cleaning 200 kB holding 2,000 unclosed "<at" openers against 20 kB of
//   the same (target: within 12x, that is linear);
// - refreshing an open case of 2,000 messages that did not change (decoding
//   the reply, sorting and handing it to the shown conversation) against
//   decoding the reply alone (target: within 1.5x: no bubble is rebuilt).
#include "community/feedback/feedback_message_list.h"
#include "community/feedback/feedback_text.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/feedback.h"
#include "protocol/models/runtime/record_text_reader.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

namespace models = protocol::models;

// `openers` mention openers that never close, about 100 characters each.
QString unclosedOpeners(int openers) {
    // One opener is 99 characters: 12 for the tag, 3 for the name and space, 84 of filler. So 200
    // openers make 19,800 characters and 2,000 make 198,000, a tenfold step. The id stays one
    // digit through the modulo, which keeps every opener the same length.
    QString text;
    for (int i = 0; i < openers; ++i) text += QStringLiteral("<at id=\"u%1\">名字 ").arg(i % 10) + QString(84, u'x');
    return text;
}

// The reply of a case with `count` messages, as the server sends it.
std::string caseReply(int count) {
    // Ids run from 1 to count, and odd indexes are written by support. The minute is the index
    // modulo 60, so the times wrap: messages 0 and 60 both read 01:00. The reply is therefore not
    // in time order and holds many equal times, which gives the sort real work.
    std::string messages;
    for (int i = 0; i < count; ++i) {
        if (i) messages += ',';
        messages += R"({"__className__":"FeedbackMessage","id":)" + std::to_string(i + 1) +
                    R"(,"caseId":"3f2504e0-4f89-41d3-9a0c-0305e82c3301","authorId":"6ba7b810-9dad-41d1-80b4-00c04fd430c8","authorRole":")" +
                    (i % 2 ? "support" : "user") + R"(","contentPlain":"第 )" + std::to_string(i) +
                    R"( 条：同步时提示网络错误 <at user_id=\"ou_1\">研发</at> @bot","contentRichDelta":null,"mentionsJson":null,"attachmentsJson":null,"visibility":"userVisible","isSystem":false,"createdAt":"2026-03-07T01:)" +
                    (i % 60 < 10 ? "0" : "") + std::to_string(i % 60) + R"(:00.000Z"})";
    }
    return R"({"__className__":"FeedbackCase","id":"3f2504e0-4f89-41d3-9a0c-0305e82c3301","submitterId":"6ba7b810-9dad-41d1-80b4-00c04fd430c8","title":"同步偶尔失败","tagsCsv":"bug","status":"supportActive","priority":null,"source":"app","feishuSyncStatus":"notSynced","githubSyncStatus":"notSynced","aiBriefReady":false,"internalOnly":false,"closedByUser":false,"closedBySupport":false,"triageApprovedCount":0,"createdAt":"2026-03-07T01:00:00.000Z","updatedAt":"2026-03-07T01:00:00.000Z","lastActivityAt":"2026-03-07T01:00:00.000Z","lastMessagePreview":null,"messages":[)" +
           messages + "]}";
}

// Takes the fastest of five runs, since other load on the machine can only add time to a run.
template <class Run>
qint64 bestOf(Run run) {
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed());
    }
    return best;
}

// The text is built before the loop, so only the cleaning is timed.
void BM_CleanUnclosedOpeners(benchmark::State& state) {
    const auto text = unclosedOpeners(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(community::feedback::cleanFeedbackText(text));
}
BENCHMARK(BM_CleanUnclosedOpeners)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Measures the ratios with its own timer, apart from the registered benchmarks, and prints them
// beside their targets. A missed target does not change the exit code.
void reportRatios() {
    const auto small = unclosedOpeners(200);
    const auto large = unclosedOpeners(2000);
    const qint64 cleanSmall = bestOf([&] { benchmark::DoNotOptimize(community::feedback::cleanFeedbackText(small)); });
    const qint64 cleanLarge = bestOf([&] { benchmark::DoNotOptimize(community::feedback::cleanFeedbackText(large)); });
    std::printf("clean 200 kB of unclosed openers %.2f ms, 20 kB %.2f ms: %.2fx (target within 12x)\n",
                double(cleanLarge) / 1e6, double(cleanSmall) / 1e6, double(cleanLarge) / double(cleanSmall));

    const auto reply = caseReply(2000);
    platform::ui::ThemeScope window(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
    auto* list = new community::feedback::FeedbackMessageList;
    window.setChild(list);
    window.resize(480, 800);
    const auto first = models::decodeRecordText<models::FeedbackCase>(reply);
    // This first, untimed fill gives the list its rows, so the refreshes below meet a conversation
    // that is already shown.
    list->setMessages(community::feedback::sortedMessages(first->messages()));
    const qint64 decode = bestOf([&] { benchmark::DoNotOptimize(models::decodeRecordText<models::FeedbackCase>(reply)); });
    // Every run decodes the reply again, so the list is handed newly made records with equal
    // content, not the ones it already holds. Decoding is part of this time too: if it takes 10
    // ms, the target leaves 5 ms for sorting and handing over.
    const qint64 refresh = bestOf([&] {
        const auto again = models::decodeRecordText<models::FeedbackCase>(reply);
        list->setMessages(community::feedback::sortedMessages(again->messages()));
    });
    // The row count is read after the last of the five refreshes, so it does not describe the
    // first fill.
    std::printf("refresh of an unchanged 2,000-message case %.2f ms (%d rows built), decoding its reply %.2f ms: "
                "%.2fx (target within 1.5x)\n",
                double(refresh) / 1e6, list->rowsBuiltLastTime(), double(decode) / 1e6,
                double(refresh) / double(decode));
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    // With the offscreen plugin no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Runs whatever benchmark filter was given on the command line. It builds widgets, so it needs
    // the QApplication above to be alive.
    reportRatios();
    benchmark::Shutdown();
    return 0;
}
