// The node edit page over the in-process server with the spectrum model, in
// the workspace with the real body editors, each against its baseline in the
// same run:
//   one change of a problem's stem holding 2,000 paragraphs and 100 formulas
//   (the page's change handling and the recompute after the frame): at most
//   3 × the canonical encoder on the same document, and under 16 ms;
//   opening a problem node of 20 problems whose contents the page fetches:
//   at most 2 × decoding the contents reply and building its 40 documents.
#include "common/author_spectrum_server.h"
#include "common/pump_until.h"
#include "common/workspace_route_window.h"
#include "content/format/canonical_delta.h"
#include "node_editor/body/problem_node_editor.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/page/node_edit_page_scaffold.h"
#include "node_editor/problem/problem_editor_state.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "support/records/record_shapes.h"
#include "support/records/seed_delta.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

namespace models = protocol::models;
using platform::json::Json;
using protocol::Uuid;
using namespace testing_support::records;

// The draft that wraps this spectrum takes this number plus 100000, so 107603. buildSpectrum and
// the addSpectrum call in main both compute that sum and must agree.
constexpr std::int64_t kSpectrumId = 7603;
constexpr int kParagraphs = 2000;
constexpr int kFormulas = 100;
// Also the bound of the loops that look for editors, and doubled in the printed line: each problem
// holds two documents, stem and answer, so 20 problems make 40.
constexpr int kProblems = 20;
// An odd count, so the median is a run that was really measured. The change loop takes three times
// as many, 27, which is odd too.
constexpr int kRuns = 9;

// Fixed ids from small numbers: n fills the last group as twelve decimal digits, so 900 ends in
// 000000000900. The callers keep their ranges apart: 1 to 3 for nodes, 900 and 1000 to 1019 for
// contents, 10000 and up for stem formulas, 50000 and up for answer formulas. A new range must not
// overlap these.
Uuid idOf(int n) { return Uuid::parse(QStringLiteral("be0c0000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// One turn of the loop by hand. Events run between the microtasks and the post-frame callbacks,
// and the second round picks up what those callbacks queued themselves.
void pump() {
    platform::async::drainMicrotasks();
    QCoreApplication::processEvents();
    platform::async::runPostFrameCallbacks();
    platform::async::drainMicrotasks();
    QCoreApplication::processEvents();
}

// Takes a copy, so the caller's samples keep their order. The list must not be empty; with an even
// count this gives the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A stem of `paragraphs` lines with `formulas` formulas spread over them.
QString longStem(int paragraphs, int formulas, int seed) {
    Json ops = Json::array();
    // The spacing between formulas: 2,000 paragraphs with 100 formulas give 20, so they land in
    // paragraphs 0, 20, up to 1980. The inner max avoids a division by zero when no formulas are
    // asked for, the outer one keeps the spacing at 1 when there are more formulas than
    // paragraphs.
    const int every = std::max(1, paragraphs / std::max(1, formulas));
    for (int i = 0; i < paragraphs; ++i) {
        ops.push_back(textOp(QStringLiteral("第%1段：质量为 m 的物体在水平面上受拉力 F 作用，").arg(i + 1)));
        // The second test stops at the requested number when the division leaves a rest: 10
        // paragraphs with 3 formulas give a spacing of 3, and paragraph 9 would otherwise get a
        // fourth. Formula ids run from the seed, so two stems need seeds at least a paragraph
        // count apart.
        if (i % every == 0 && i / every < formulas) ops.push_back(formulaOp(QStringLiteral("a=\\frac{F-\\mu mg}{m}"), idOf(seed + i)));
        ops.push_back(textOp(QStringLiteral("求其加速度。\n")));
    }
    return deltaText(std::move(ops));
}

// The content's id and the problem's contentId are the same value. contentsReply sends both, and
// the answer's formula takes 50000 + n to stay clear of the stem formulas.
models::Ptr<models::Problem> problemOf(int n, const QString& stem) {
    const auto content = models::ProblemContent::create(
        {.id = idOf(n),
         .content = stem,
         .answer = deltaText(Json::array({textOp(QStringLiteral("由牛顿第二定律得 ")),
                                          formulaOp(QStringLiteral("F=ma"), idOf(50000 + n)), textOp(QStringLiteral("\n"))})),
         .cosIndexes = std::vector<models::Ptr<models::CosIndex>>{},
         .authUserId = Uuid::parse(bench_support::kBenchAuthor)});
    return models::Problem::create(
        {.name = QStringLiteral("第%1题").arg(n), .content = content, .contentId = content->id(), .needUpdate = false});
}

models::Ptr<models::ServerNode> problemNode(int n, const QString& title, std::vector<models::Ptr<models::Problem>> problems) {
    return models::ServerNode::create({.id = idOf(n),
                                       .childrenIds = std::vector<Uuid>{},
                                       .title = deltaText(Json::array({textOp(title + QStringLiteral("\n"))})),
                                       .kind = models::ServerNodeKind::problem,
                                       .problems = std::move(problems)});
}

struct Spectrum {
    Json doc;
    models::Ptr<models::ServerNode> longNode, manyNode;
};

// A directory holding the node of the long stem and the node of 20 problems.
Spectrum buildSpectrum() {
    std::vector<models::Ptr<models::Problem>> many;
    // Seeds lie 100 apart while a stem here has 12 paragraphs, so no formula id repeats between
    // the problems.
    for (int i = 0; i < kProblems; ++i)
        many.push_back(problemOf(1000 + i, longStem(12, 3, 20000 + 100 * i)));
    Spectrum result;
    result.longNode = problemNode(1, QStringLiteral("长题干"), {problemOf(900, longStem(kParagraphs, kFormulas, 10000))});
    result.manyNode = problemNode(2, QStringLiteral("二十问"), std::move(many));
    // Both problem nodes hang under this directory, and it is the one entry of the root order, so
    // the tree reaches them through it.
    const auto directory = models::ServerNode::create({.id = idOf(3),
                                                       .childrenIds = std::vector{result.longNode->id(), result.manyNode->id()},
                                                       .title = QStringLiteral("目录"),
                                                       .kind = models::ServerNodeKind::directory,
                                                       .problems = std::vector<models::Ptr<models::Problem>>{}});
    const auto spectrum = models::Spectrum::create({.id = kSpectrumId,
                                                    .spectrumName = QStringLiteral("节点编辑页基准"),
                                                    .description = QStringLiteral("节点编辑页的基准题谱"),
                                                    .nodes = std::vector{directory, result.longNode, result.manyNode},
                                                    .rootNodeOrder = std::vector{directory->id()},
                                                    .spectrumVersion = 1});
    // The document handed to the server is the JSON of a whole draft around the spectrum. The two
    // nodes are returned beside it with their contents still in place, for the ids and for the
    // decoding baseline.
    result.doc = models::EditSpectrum::create(freshDraft(kSpectrumId + 100000, kSpectrumId, spectrum,
                                                         Uuid::parse(bench_support::kBenchAuthor)))
                     ->toJson();
    return result;
}

// The contents reply of the 20-problem node as the server sends it.
QByteArray contentsReply(const models::Ptr<models::ServerNode>& node) {
    // Each entry carries just the content and its id, not the name. It needs a node that still has
    // its contents, which the built one does: main strips them from the stored row alone.
    Json answer = Json::array();
    for (const auto& problem : node->problems())
        answer.push_back(models::Problem::create({.content = problem->content(), .contentId = problem->contentId()})->toJson());
    return QByteArray::fromStdString(platform::json::encode(answer));
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. It lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench_support::installNodeEditorViews();

    bench_support::AuthorSpectrumServer server;
    const auto built = buildSpectrum();
    server.addSpectrum(built.doc, kSpectrumId, kSpectrumId + 100000);
    // The 20 problems are stored without their contents in the node (the
    // contents stay in the store), so the page fetches them.
    {
        // The row is edited as JSON and then put back. The content key is erased from each problem
        // of this one node; the other keys stay, and the long node keeps its contents inline.
        auto row = server.model->store().spectrum(kSpectrumId);
        for (auto& node : row->doc["spectrum"]["nodes"])
            if (node["id"] == built.manyNode->id().toString().toStdString())
                for (auto& problem : node["problems"]) problem.erase("content");
        server.model->store().putSpectrum(*row);
    }
    auto container = server.newContainer();

    bench_support::WorkspaceRouteWindow shown(*container, kSpectrumId, QSize(1000, 900));
    auto* routePage = shown.page;
    auto* overlay = shown.overlay;
    // Both conditions matter: nodeOf below dereferences the mind map's value without a check and
    // relies on this wait having succeeded.
    if (!bench_support::pumpUntil([&] { return routePage->isInStep() && container->read(editor::editMindmapProvider).valueOrNull(); })) {
        std::fprintf(stderr, "the workspace did not open the spectrum\n");
        return 1;
    }
    const auto nodeOf = [&](const Uuid& id) { return container->read(editor::editMindmapProvider).valueOrNull()->findNode(id); };
    const auto frameOf = [&] { return overlay->findChild<node_editor::NodeEditPageScaffold*>(); };
    // Waits until the frame has left the overlay. The next open looks for a frame in the same
    // overlay and could otherwise find the page being closed and stop its clock too early.
    const auto close = [&] {
        if (auto* frame = frameOf()) (void)platform::ui::closeModalOf(frame);
        (void)bench_support::pumpUntil([&] { return frameOf() == nullptr; });
        pump();
    };
    // Holds the task of the page being open, outside the lambda, so that it outlives the call that
    // started it. The next open replaces it, after close has taken the previous page down.
    std::optional<QCoro::Task<>> opening;
    const auto open = [&](const editor::NodePtr& node) -> node_editor::NodeEditPage* {
        opening.emplace(editor::openNodeEditorForNode(routePage, *container, node, 0));
        node_editor::NodeEditPage* page = nullptr;
        // The frame can be there before its page, and the page before its contents, so the three
        // are tested in that order. The pointer is set inside the condition; on a timeout the
        // result is null even if a page without contents was found.
        if (!bench_support::pumpUntil([&] { return frameOf() && (page = frameOf()->page()) && page->hasContent(); }))
            return nullptr;
        pump();
        return page;
    };

    // Opening the node of 20 problems, fetched each time (a new page keys
    // new contents).
    // The tabs not shown get their editors after the page shows, one per
    // turn of the event loop: also timed until every tab has one.
    std::vector<double> openMs;
    std::vector<double> everyEditorMs;
    for (int run = 0; run < kRuns; ++run) {
        // The clock covers the whole open call: the request, the fetch, the wait for contents and
        // the final pump.
        QElapsedTimer timer;
        timer.start();
        auto* opened = open(nodeOf(built.manyNode->id()));
        if (!opened) {
            std::fprintf(stderr, "the 20-problem node did not open\n");
            return 1;
        }
        // Reading the timer doesn't stop it, so the later reading for all the editors includes
        // this time. With 30 ms here and 50 ms more for the remaining tabs, that one records 80.
        openMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        auto* body = opened->findChild<node_editor::body::ProblemNodeEditor*>();
        // editorAt gives null for a tab whose editor isn't built yet, so the wait ends when all 20
        // are there.
        if (!body || !bench_support::pumpUntil([&] {
                for (int i = 0; i < kProblems; ++i)
                    if (!body->editorAt(i)) return false;
                return true;
            })) {
            std::fprintf(stderr, "the 20-problem node did not build every editor\n");
            return 1;
        }
        everyEditorMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Comes after both readings, so closing is not charged to a run.
        close();
    }
    // Encoded once outside the clock: the baseline is for decoding and building, not for writing
    // the reply.
    const QByteArray reply = contentsReply(built.manyNode);
    std::vector<double> decodeMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto json = platform::json::parse(reply);
        // Declared outside the inner loop so that the states live past the reading. Their
        // controllers are disposed afterwards, untimed.
        std::vector<node_editor::ProblemEditorState> states;
        for (const auto& entry : json) states.push_back(node_editor::buildProblemEditorState(models::Problem::fromJson(entry)));
        decodeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        for (const auto& state : states) state.disposeControllers();
    }
    const double open20 = median(openMs);
    const double decode20 = median(decodeMs);
    std::printf("open a node of %d fetched problems: %.2f ms; decoding the reply and building its %d documents: %.2f ms; "
                "ratio %.2f (target <= 2)\n",
                kProblems, open20, kProblems * 2, decode20, open20 / decode20);
    std::printf("  until every tab has its editor: %.2f ms, ratio %.2f\n", median(everyEditorMs), median(everyEditorMs) / decode20);

    // One change of the long stem.
    auto* page = open(nodeOf(built.longNode->id()));
    if (!page) {
        std::fprintf(stderr, "the long node did not open\n");
        return 1;
    }
    // The key is made from the open page's own arguments, so the provider gives the state that
    // this page edits. Other arguments would make another key, and the changes would not go
    // through the page.
    const node_editor::ProblemEditorKey key{page->inputs().args, node_editor::problemKeyOf(built.longNode->problems().front())};
    const auto* state = container->read(node_editor::problemEditorProvider(key)).valueOrNull();
    if (!state) {
        std::fprintf(stderr, "the long stem has no editor state\n");
        return 1;
    }
    const auto controller = state->contentController;
    std::vector<double> changeMs;
    std::vector<double> encodeMs;
    for (int run = 0; run < kRuns * 3; ++run) {
        // Clears work left by the previous change before the clock starts, so a run pays for its
        // own change.
        pump();
        QElapsedTimer timer;
        timer.start();
        // Inserts one character and replaces none. The offset moves along with the run, 5, 6, 7
        // and so on, which puts each character right behind the last, within the first paragraph's
        // opening text and ahead of its formula.
        controller->replace(5 + run, 0, platform::richtext::Delta().insert(QStringLiteral("改")));
        // Runs the recompute that the change left for after the frame. No events are processed
        // here, so painting stays out of the figure.
        platform::async::runPostFrameCallbacks();
        changeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        // The baseline encodes the document as it stands after this very change, and includes
        // turning it into JSON ops.
        const auto text = content::format::canonicalDeltaJsonOfOps(controller->document().toJson(),
                                                                   content::format::MissingTemplateId::keepNull);
        encodeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (text.isEmpty()) return 1;
    }
    const double change = median(changeMs);
    const double encode = median(encodeMs);
    std::printf("one change of a stem of %d paragraphs and %d formulas: %.2f ms (target < 16); canonical encoder: %.2f ms; "
                "ratio %.2f (target <= 3)\n",
                kParagraphs, kFormulas, change, encode, change / encode);
    // The split: the page takes the node's fingerprint once on the change;
    // the recompute after the frame reuses it.
    std::vector<double> fingerprintMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto fingerprint = page->currentFingerprint();
        fingerprintMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Reads the result as well as checking it: a fingerprint without problems would mean the
        // timed call had nothing to work on.
        if (fingerprint.problems.empty()) return 1;
    }
    std::printf("  of which one fingerprint of the page: %.2f ms (taken once per change)\n", median(fingerprintMs));
    // A check on the measurement: after 27 insertions the page should have noticed a change, and
    // the confirm button's state shows whether it did.
    std::printf("page dirty after the changes: %s\n", page->confirmState().enabled ? "yes" : "no");
    close();
    shown.window.hide();
    return 0;
}
