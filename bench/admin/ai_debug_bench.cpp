// The AI debugging page's two heavy answers, each against decoding the
// same reply in the same process:
//   the preview session of a 5,000-node draft, from its reply text to the
//   preview's first painted frame (decoded, the index and map built once,
//   laid out and painted) within 3 × decoding that reply;
//   a prompt context with a 2 MB prompt, from its reply text to the prompt
//   in the editor and its copy with an instruction on the clipboard within
//   3 × decoding that reply.
// The figures are the best of several runs, measured in turns so that the
// load of the machine meets both sides alike.
#include "admin/ai_debug/admin_ai_debug_preview.h"
#include "admin/ai_debug/admin_ai_debug_state.h"
#include "admin/ai_debug/ai_prompt_context_panel.h"
#include "admin/ai_debug/prompt_context_lines.h"
#include "admin/ai_debug/prompt_editor.h"
#include "platform/json/json.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/state/container.h"
#include "platform/ui/text_area.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/records_fwd.h"
#include "protocol/protocol.h"
#include "support/records/edit_spectrum_builder.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace models = protocol::models;
using Clock = std::chrono::steady_clock;
using platform::json::Json;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The best time of each of two pieces of work, run in turns.
std::pair<double, double> bestInTurns(const std::function<void()>& baseline, const std::function<void()>& measured,
                                      int rounds) {
    double bestBaseline = 1e300;
    double bestMeasured = 1e300;
    for (int i = 0; i < rounds; ++i) {
        bestBaseline = std::min(bestBaseline, millisecondsOf(baseline));
        bestMeasured = std::min(bestMeasured, millisecondsOf(measured));
    }
    return {bestBaseline, bestMeasured};
}

std::string encoded(const protocol::ProtocolModel& record) { return platform::json::encode(record.toJson()); }

template <class Record>
models::Ptr<Record> decoded(const std::string& text) {
    return protocol::Protocol::instance().deserialize<Record>(platform::json::parse(text));
}

// A window of the page's preview column, shown.
platform::ui::ThemeScope* shownWindow(QWidget* child, QSize size) {
    auto* window = new platform::ui::ThemeScope(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
    window->resize(size);
    window->setChild(child);
    window->show();
    QCoreApplication::sendPostedEvents();
    return window;
}

// Lays out what the change asked for and paints the window once, as its
// next frame does.
void nextFrame(QWidget* window, QImage& frame) {
    QCoreApplication::sendPostedEvents();
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    window->render(&painter);
}

// `withFlows`: the spectrum's solution flows too, which make most of the
// reply; without them the reply is the nodes and their problems.
void previewSession(bool withFlows) {
    const auto spectrum = testing_support::buildEditSpectrum()->spectrum();
    const auto payload = models::AiGenerationDraftPayload::create(
        {.nodes = spectrum->nodes(),
         .rootNodeOrder = spectrum->rootNodeOrder(),
         .solutionFlows = withFlows ? spectrum->solutionFlows().value_or(std::vector<models::Ptr<models::SolutionFlow>>{})
                                    : std::vector<models::Ptr<models::SolutionFlow>>{},
         .violationMarkers = std::vector<models::Ptr<models::ViolationMarker>>{},
         .generatedAt = protocol::Timestamp::now(),
         .generatedBy = QStringLiteral("bench")});
    const std::string reply = encoded(*models::AdminAiDebugPreviewSession::create(
        {.debugPreviewId = QStringLiteral("dbg-bench"),
         .expiresAt = protocol::Timestamp::now(),
         .payload = payload,
         .envelope = models::AiGenerationDraftEnvelope::create(
             {.mode = models::AiGenerationDraftMode::standaloneTree, .payload = payload})}));

    platform::state::Container container;
    auto* preview = new admin::AdminAiDebugPreview(container);
    auto* window = shownWindow(preview, {900, 720});
    QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t sink = 0;
    double buildOnly = 1e300;
    const auto [decode, shown] = bestInTurns(
        [&] { sink += decoded<models::AdminAiDebugPreviewSession>(reply)->payload()->nodes().size(); },
        [&] {
            const auto session = decoded<models::AdminAiDebugPreviewSession>(reply);
            buildOnly = std::min(buildOnly, millisecondsOf([&] {
                                     preview->setPayload(session->payload(), session->debugPreviewId());
                                     nextFrame(window, frame);
                                 }));
        },
        7);
    if (!preview->map()) std::abort();
    std::printf("preview session, %zu nodes%s (%.1f MB reply): decode %.1f ms, decode to first frame %.1f ms, ratio %.2f "
                "(target <= 3); after the decode %.1f ms, %.2f x the decode [%zu]\n",
                payload->nodes().size(), withFlows ? " with their solution flows" : "", double(reply.size()) / 1e6, decode, shown, shown / decode, buildOnly,
                buildOnly / decode, sink);
    delete window;
}

// A subtree's prompt as the server writes it: headings and problem texts,
// about 2 MB of text in UTF-16 code units, with its context JSON.
models::Ptr<models::AdminAiPromptContextResponse> promptContextReply() {
    QString markdown = QStringLiteral("# 父节点上下文\n\n");
    Json nodes = Json::array();
    for (int i = 0; markdown.size() < 2'000'000; ++i) {
        const QString title = QStringLiteral("第%1节 受力分析与运动学综合 Kinematics").arg(i);
        const QString text =
            QStringLiteral("已知小球质量 m = %1 kg，沿倾角 30° 的光滑斜面由静止下滑，求 2 s 末的速度与位移，并说明能量如何转化。").arg(i);
        markdown += QString(2 * (i % 5), u' ') + QStringLiteral("- ") + title + u'\n';
        markdown += QString(2 * (i % 5) + 2, u' ') + QStringLiteral("题目：") + text + u'\n';
        nodes.push_back(Json{{"title", title.toStdString()}, {"depth", i % 5}, {"problemText", text.toStdString()}});
    }
    const std::string contextJson = platform::json::encode(Json{{"nodes", nodes}});
    return models::AdminAiPromptContextResponse::create(
        {.mode = models::AiGenerationDraftMode::anchoredSubtreeReplacement,
         .contextJson = QString::fromStdString(contextJson),
         .promptMarkdown = markdown,
         .envelopeTemplate = QStringLiteral("{\"mode\":\"anchoredSubtreeReplacement\"}"),
         .stats = models::AdminAiPromptContextStats::create({.nodeCount = std::int64_t(nodes.size()),
                                                             .problemCount = std::int64_t(nodes.size()),
                                                             .problemContentCount = std::int64_t(nodes.size()),
                                                             .solutionFlowCount = 0,
                                                             .estimatedJsonChars = std::int64_t(contextJson.size()) +
                                                                                   markdown.size()}),
         .warnings = std::vector<QString>{},
         // The copy is what is measured; a server whose limit this passes.
         .hasHardWarning = false});
}

void promptContext() {
    const auto record = promptContextReply();
    const std::string reply = encoded(*record);
    auto* panel = new admin::AiPromptContextPanel;
    auto* window = shownWindow(panel, {520, 1600});
    panel->instructionField()->setText(QStringLiteral("请在保持知识结构的前提下，为每个小节补充两道变式题。"));
    QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t sink = 0;
    const auto [decode, copied] = bestInTurns(
        [&] { sink += decoded<models::AdminAiPromptContextResponse>(reply)->promptMarkdown().size(); },
        [&] {
            admin::AdminAiDebugPageState state;
            state.promptContext = decoded<models::AdminAiPromptContextResponse>(reply);
            panel->promptEditor()->setText(state.promptContext->promptMarkdown());
            panel->refresh(state);
            nextFrame(window, frame);
            const QString text = admin::promptCopyText(panel->promptEditor()->text(),
                                                       panel->instructionField()->text().trimmed());
            QCoro::waitFor(platform::richtext::clipboardBridge().writeText(text));
            sink += QGuiApplication::clipboard()->text().size();
        },
        7);
    // What Qt's text document alone takes to hold the prompt, one block
    // per line, with no editor, layout or widget around it.
    double documentOnly = 1e300;
    for (int i = 0; i < 7; ++i) {
        QTextDocument document;
        documentOnly = std::min(documentOnly, millisecondsOf([&] { document.setPlainText(record->promptMarkdown()); }));
    }
    std::printf("prompt context, %lld code units of prompt (%.1f MB reply): decode %.1f ms, decode to copied %.1f ms, "
                "ratio %.2f (target <= 3); a bare text document takes the prompt in %.1f ms, %.2f x the decode [%zu]\n",
                static_cast<long long>(record->promptMarkdown().size()), double(reply.size()) / 1e6, decode, copied,
                copied / decode, documentOnly, documentOnly / decode, sink);
    delete window;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    protocol::models::installRecords();
    // An argument names the one part to run ("preview" or "prompt").
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty() || only == u"preview") {
        previewSession(false);
        previewSession(true);
    }
    if (only.isEmpty() || only == u"prompt") promptContext();
    return 0;
}
