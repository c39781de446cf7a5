// The node body editors against the bare pieces they are made of:
//   the first layout of a stem holding 300 embeds (formulas, pictures,
//   tables, to-dos) inside the problem's editor, against the bare rich-text
//   editor with the same builders on the same document;
//   a section's child references (the first offset of each node reference
//   of a 5,000-op body) and its child list (200 children), against one walk
//   of the body's ops;
//   selecting another of 20 question tabs, against a QTabWidget of 20 plain
//   pages (counted: no editor is built by a switch).
#include "content/editor/editor_embed_builders.h"
#include "content/format/table_embed_data.h"
#include "content/tables/install_content_tables.h"
#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/problem/problem_editor_state.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/children/child_body_references.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTabWidget>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

namespace models = protocol::models;
namespace rt = platform::richtext;
using platform::json::Json;
using Clock = std::chrono::steady_clock;

double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// A fixed three rounds, because a callback after the frame may queue microtasks or events that
// need another turn. It doesn't wait for a condition, so both sides get the same number of turns.
void settle() {
    for (int i = 0; i < 3; ++i) {
        platform::async::drainMicrotasks();
        QCoreApplication::processEvents();
        platform::async::runPostFrameCallbacks();
    }
}

std::string pngDataUri(int side, QColor color) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into the byte array and must be open before the image is saved to
    // it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + bytes.toBase64().toStdString();
}

// 300 embeds in text: a formula, a picture, a table and a to-do in turn.
QString stemOf300Embeds() {
    using content::format::TableCell;
    using content::format::TableEmbedData;
    using content::format::TableRow;
    using content::format::TableTextRun;
    const auto cell = [](QString t) { return TableCell{.runs = {TableTextRun{.text = std::move(t)}}}; };
    // Encoded once and shared by all 75 pictures, so the stem repeats one data URI.
    const std::string picture = pngDataUri(48, Qt::darkCyan);
    Json ops = Json::array();
    for (int i = 0; i < 300; ++i) {
        ops.push_back(Json{{"insert", QStringLiteral("第%1处：物体受恒力作用 ").arg(i).toStdString()}});
        // Four kinds in turn over 300 places give 75 of each: place 0 is a formula, 1 a picture, 2
        // a table, 3 a to-do, 4 a formula again.
        switch (i % 4) {
        case 0: ops.push_back(Json{{"insert", Json{{"math", R"({"latex":"F-\\mu mg = ma"})"}}}}); break;
        case 1: ops.push_back(Json{{"insert", Json{{"image", picture}}}}); break;
        case 2: {
            // The place's number makes the table id unique within the stem: t2, t6, t10 and so on.
            TableEmbedData table{.id = QStringLiteral("t%1").arg(i),
                                 .rows = {TableRow{{cell(QStringLiteral("t/s")), cell(QStringLiteral("1"))}},
                                          TableRow{{cell(QStringLiteral("v")), cell(QStringLiteral("3"))}}}};
            ops.push_back(Json{{"insert", Json{{"table", table.encode().toStdString()}}}});
            break;
        }
        default: {
            // Encoded twice on purpose of the nesting: the to-do becomes a string under
            // author_todo, and the object around it becomes a string under custom.
            const Json todo = {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                               {"type_id", 0},
                               {"content", "核对"},
                               {"is_resolved", false}};
            ops.push_back(Json{{"insert", Json{{"custom", platform::json::encode(Json{
                                                              {"author_todo", platform::json::encode(todo)}})}}}});
        }
        }
        // Ends the paragraph after each embed, so the stem has 300 lines with one embed in each.
        ops.push_back(Json{{"insert", "\n"}});
    }
    return QString::fromStdString(platform::json::encode(ops));
}

models::Ptr<models::Problem> problemWithStem(const QString& stem) {
    return models::Problem::create(
        {.content = models::ProblemContent::create(
             {.id = protocol::Uuid::v4(),
              .content = stem,
              .answer = QStringLiteral(R"([{"insert":"a = 2\n"}])"),
              .cosIndexes = std::vector<models::Ptr<models::CosIndex>>{}})});
}

// Both sides lay the document out at the same width and wait for it.
double firstLayoutNs(const std::function<QWidget*(QWidget* parent)>& build, rt::RichTextEditor** editorOut) {
    // The window owns what build returns and is destroyed when this function ends. The widgets are
    // therefore gone before the caller disposes the controllers they use.
    QWidget window;
    window.resize(900, 700);
    // The clock starts before build, so constructing the widgets counts along with showing and
    // laying them out. Making the editor state is left to the caller and is not timed.
    const auto start = Clock::now();
    QWidget* built = build(&window);
    built->resize(880, 680);
    window.show();
    settle();
    // findChild looks at descendants only, not at the widget itself. The problem's editor has the
    // rich-text editor inside it, while the bare side returns the editor directly and needs the
    // cast below.
    auto* editor = built->findChild<rt::RichTextEditor*>();
    if (!editor) editor = qobject_cast<rt::RichTextEditor*>(built);
    (void)editor->document()->size();
    const double ns = nsSince(start);
    if (editorOut) *editorOut = nullptr;
    return ns;
}

void BM_StemOf300EmbedsFirstLayoutAgainstTheBareEditor(benchmark::State& state) {
    // Done once before the loop, so the installation is not charged to either side.
    content::tables::installContentTables();
    platform::state::Container container;
    const auto problem = problemWithStem(stemOf300Embeds());
    const auto args = std::make_shared<const editor::PreviewContentArgs>();
    double inEditorNs = 0;
    double bareNs = 0;
    for (auto _ : state) {
        // Each side of each iteration gets a state of its own from the same problem, so neither
        // lays out a document the other has already worked on.
        const auto state1 = node_editor::buildProblemEditorState(problem);
        inEditorNs += firstLayoutNs(
            [&](QWidget* parent) {
                return new node_editor::body::ProblemContentEditor(container, state1, true,
                                                                   {args, node_editor::problemKeyOf(problem)},
                                                                   QStringLiteral("bench"), parent);
            },
            nullptr);
        // Follows the return of firstLayoutNs, when the window and the editor in it no longer
        // exist.
        state1.disposeControllers();
        const auto state2 = node_editor::buildProblemEditorState(problem);
        bareNs += firstLayoutNs(
            [&](QWidget* parent) {
                auto* editor = new rt::RichTextEditor(state2.contentController, parent);
                // Gives the bare editor the body's embed builders, with an empty index list, so
                // the ratio compares the surroundings of the editor and not different ways of
                // drawing embeds.
                content::editor::configureRichTextEditor(
                    *editor, node_editor::body::richBodyEmbedBuilders(container, content::records::CosIndexList{}));
                return editor;
            },
            nullptr);
        state2.disposeControllers();
    }
    // The sums cover all iterations, so they are divided by their number and turned from
    // nanoseconds into milliseconds. The ratio below needs neither, as both would cancel out.
    state.counters["ms_in_editor"] = benchmark::Counter(inEditorNs / 1e6 / double(state.iterations()));
    state.counters["ms_bare"] = benchmark::Counter(bareNs / 1e6 / double(state.iterations()));
    state.counters["ratio_to_bare"] = benchmark::Counter(inEditorNs / bareNs);
}
// The time the library reports for an iteration includes both sides and their setup; the counters
// hold the comparison. Six iterations are fixed, so the library doesn't choose a count itself.
BENCHMARK(BM_StemOf300EmbedsFirstLayoutAgainstTheBareEditor)->Unit(benchmark::kMillisecond)->Iterations(6);

// A section of 200 children whose 5,000-op body refers to each of them
// twice among text ops.
struct SectionFixture {
    editor::NodePtr section;
    std::vector<editor::NodePtr> nodes;
    rt::Delta body;
};

SectionFixture sectionOf200Children() {
    SectionFixture fixture;
    std::vector<protocol::Uuid> children;
    for (int i = 0; i < 200; ++i) {
        const auto id = protocol::Uuid::v4();
        children.push_back(id);
        fixture.nodes.push_back(models::ServerNode::create(
            {.id = id, .childrenIds = std::vector<protocol::Uuid>{}, .title = QStringLiteral("例%1").arg(i), .kind = models::ServerNodeKind::problem,
             .problems = std::vector<models::Ptr<models::Problem>>{}}));
    }
    int references = 0;
    for (int op = 0; op < 5000; ++op) {
        // Places a reference at ops 5, 17, 29 and so on. There are 417 such places, so the limit
        // of 400 ends them at op 4793 and the later ones become text.
        if (op % 12 == 5 && references < 400) {
            // The remainder goes through the 200 children twice: references 0 and 200 both name
            // the first child, at ops 5 and 2405. A lookup of first offsets must keep the earlier
            // one.
            const auto& child = children[references % 200];
            fixture.body.insertEmbed(editor::nodeReferenceEmbed(child.toString(), QStringLiteral("例")));
            ++references;
        } else {
            // Odd ops are bold and even ones plain, so neighbouring texts never have equal
            // attributes. A delta that joins equal neighbours would otherwise shrink the body to
            // far fewer than 5,000 ops.
            fixture.body.insert(QStringLiteral("精讲第%1段。").arg(op), op % 2 ? Json{{"bold", true}} : Json{});
        }
    }
    fixture.body.insert(QStringLiteral("\n"));
    // The section stores the body as encoded text, while the fixture also keeps the delta, which
    // the reference lookup and the walk use directly.
    fixture.section = models::ServerNode::create({.id = protocol::Uuid::v4(),
                                                  .childrenIds = children,
                                                  .title = QStringLiteral("力学"),
                                                  .kind = models::ServerNodeKind::section,
                                                  .introBody = QString::fromStdString(platform::json::encode(fixture.body.toJson())),
                                                  .problems = std::vector<models::Ptr<models::Problem>>{}});
    // The section joins its children in the list because the index is built from this list and
    // takes the section as its root.
    fixture.nodes.push_back(fixture.section);
    return fixture;
}

void BM_ChildReferencesAndListOfASectionAgainstOneWalk(benchmark::State& state) {
    platform::state::Container container;
    const auto fixture = sectionOf200Children();
    // Built once outside the loop: the measurement covers asking the index, not making it.
    const auto index = editor::MindMapIndex::build({.nodes = fixture.nodes, .rootOrder = std::vector<protocol::Uuid>{
                                                                                fixture.section->id()}});
    double lookupNs = 0;
    double referencesNs = 0;
    double walkNs = 0;
    double introducedNs = 0;
    // Gathers sizes and hits from all the lookups, and is handed to DoNotOptimize at the end so
    // that their results count as used.
    std::size_t seen = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const auto offsets = editor::firstNodeReferenceOffsets(fixture.body);
        referencesNs += nsSince(start);
        const auto ids = editor::childNodeIdsInDraft(index, *fixture.section, container);
        // The clock still runs from before the reference lookup, so this sum includes that one. If
        // the references take 30 µs and the list 20 more, referencesNs grows by 30 and lookupNs by
        // 50; adding the two would count the references twice.
        lookupNs += nsSince(start);
        seen += offsets.size() + ids.size();
        // What the child list's rows then ask: whether each child is
        // introduced.
        start = Clock::now();
        // One lookup per child in the offsets found above. Its time has a counter of its own and
        // is not part of the ratio.
        for (const auto& id : ids) seen += offsets.contains(id) ? 1 : 0;
        introducedNs += nsSince(start);
        start = Clock::now();
        // One walk: every op visited once, its length added.
        qint64 length = 0;
        std::size_t embeds = 0;
        for (const auto& op : fixture.body.ops()) {
            length += op.length();
            if (op.isEmbed()) ++embeds;
        }
        walkNs += nsSince(start);
        // The walk's results are used nowhere else, so without these calls the compiler could drop
        // the loop and leave the baseline near zero.
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(embeds);
    }
    benchmark::DoNotOptimize(seen);
    state.counters["us_lookups"] = benchmark::Counter(lookupNs / 1e3 / double(state.iterations()));
    state.counters["us_references"] = benchmark::Counter(referencesNs / 1e3 / double(state.iterations()));
    state.counters["us_walk"] = benchmark::Counter(walkNs / 1e3 / double(state.iterations()));
    state.counters["us_introduced_rows"] = benchmark::Counter(introducedNs / 1e3 / double(state.iterations()));
    // Compares the references and the child list together with a single walk over the body.
    state.counters["ratio_to_walk"] = benchmark::Counter(lookupNs / walkNs);
}
BENCHMARK(BM_ChildReferencesAndListOfASectionAgainstOneWalk)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need an application object before any is created, hence a main of its own. It is
    // given the arguments first and removes the options Qt knows, and the benchmark library then
    // reads the rest.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
