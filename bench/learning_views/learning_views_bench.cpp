// The reader's views, each against its baseline in the same run:
//   moving to the next problem (a new state in, the problem view rebuilt
//   and laid out with a 4 KB stem of 10 formulas, a table and two images
//   held in memory) < one frame, 16.7 ms;
//   ReadonlyRichContent of a 1 MB stored text built and laid out ≤ 1.5 ×
//   the editor widget's own read-only build of the same document;
//   the reader's grid of 200 accesses built and laid out ≤ 2 × 200 of the
//   kit's bare cards.
#include "content/editor/app_quill_controller.h"
#include "content/editor/editor_embed_builders.h"
#include "content/format/table_embed_data.h"
#include "content/tables/install_content_tables.h"
#include "learning/page/install_learning_views.h"
#include "app/server/create_server_client.h"
#include "app/state/client_provider.h"
#include "learning/page/learning_access.h"
#include "learning/page/learning_problem_view.h"
#include "learning/page/reader_spectrum_list.h"
#include "learning/views/readonly_document_view.h"
#include "learning/views/readonly_embed_builders.h"
#include "learning/views/readonly_rich_content.h"
#include "platform/json/json.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "protocol/models/records_fwd.h"
#include "protocol/models/learning.h"
#include "protocol/models/people.h"
#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "platform/ui/card.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLayout>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using platform::json::Json;
namespace models = protocol::models;

constexpr int kWidth = 900;

QString encoded(const Json& ops) { return QString::fromStdString(platform::json::encode(ops)); }

// Writes a solid square as PNG into a byte array and returns it as base64, so the image travels
// inside the document and needs no file or request.
QString pngDataUri(int side, QColor color) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// About 4 KB of stem: ten formulas in text, a table and two images.
QString stem(int variant) {
    using namespace content::format;
    Json ops = Json::array();
    for (int i = 0; i < 10; ++i) {
        // The braces hold one name and value pair, which nlohmann turns into an object, not an
        // array. The mass is variant + i, 1 to 10 kg for stem(1) and 2 to 11 kg for stem(2), so
        // the two stems differ in every step.
        ops.push_back(Json{{"insert", QStringLiteral("第%1步：一质量为 %2 kg 的物体在水平面上受恒力作用，由静止开始运动，已知 ")
                                          .arg(i + 1)
                                          .arg(variant + i)
                                          .toStdString()}});
        // The payload is a string of JSON, not a nested object. The raw literal keeps both
        // backslashes, which JSON reads as the single one of \mu.
        ops.push_back(Json{{"insert", Json{{"math", R"({"latex":"F-\\mu mg = ma"})"}}}});
        ops.push_back(Json{{"insert", "，求加速度与第 3 s 末的速度以及这段时间内的位移。\n"}});
    }
    const auto text = [](QString t) { return TableCell{.runs = {TableTextRun{.text = std::move(t)}}}; };
    TableEmbedData table{.id = QStringLiteral("t"),
                         .rows = {TableRow{{text(QStringLiteral("t/s")), text(QStringLiteral("1")), text(QStringLiteral("2"))}},
                                  TableRow{{text(QStringLiteral("v")), text(QStringLiteral("3")), text(QStringLiteral("6"))}}}};
    ops.push_back(Json{{"insert", Json{{"table", table.encode().toStdString()}}}});
    ops.push_back(Json{{"insert", "\n"}});
    ops.push_back(Json{{"insert", Json{{"image", pngDataUri(120, Qt::red).toStdString()}}}});
    ops.push_back(Json{{"insert", Json{{"image", pngDataUri(160, Qt::blue).toStdString()}}}});
    ops.push_back(Json{{"insert", "\n"}});
    return encoded(ops);
}

// index must be 0 or 1: it selects from problemTokens, and the content's token is formed from it,
// so index 1 gives p1 in both places.
learning::page::LearningPageState problemState(int index, const QString& stemText) {
    auto state = learning::page::emptyLearningState(1);
    state.currentNode = models::ViewerNodeView::create({.nodeToken = QStringLiteral("n"),
                                                        .title = QStringLiteral("牛顿运动定律"),
                                                        .contentDelta = QStringLiteral("[]"),
                                                        .drillOptions = std::vector<models::Ptr<models::ChildOption>>{},
                                                        .problemTokens = {QStringLiteral("p0"), QStringLiteral("p1")}});
    state.currentProblemIndex = index;
    state.currentProblemContent = models::ViewerProblemContent::create(
        {.problemToken = QStringLiteral("p%1").arg(index),
         .contentDelta = stemText,
         .finalAnswerDelta = QStringLiteral(R"([{"insert":"a = 2 m/s²\n"}])"),
         .hasDetailedAnswer = true});
    return state;
}

void NextProblem(benchmark::State& state) {
    platform::state::Container container;
    // Both states, with their images and encoded text, are made here so that none of that work is
    // timed.
    const std::array<learning::page::LearningPageState, 2> states{problemState(0, stem(1)), problemState(1, stem(2))};
    learning::page::LearningProblemView view(container, states[0]);
    view.setWindowWidthForTest(kWidth);
    view.resize(kWidth, 900);
    view.layout()->activate();
    // The view already holds states[0], so the first pass must go to states[1]; from there next
    // alternates 1, 0, 1, and each pass is a real change of problem.
    int next = 1;
    for (auto _ : state) {
        view.setState(states[next]);
        // The widget is not shown and no event loop runs here, so a posted layout request would
        // stay in the queue. activate does the layout at once, inside the timed pass, and the loop
        // below does the same for the nested layouts.
        view.layout()->activate();
        for (auto* child : view.findChildren<QLayout*>()) child->activate();
        next = 1 - next;
        // Without an event loop, objects given to deleteLater would pile up from pass to pass.
        // Sending their events here frees them, and the cost counts towards the pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["stem_bytes"] = static_cast<double>(stem(1).toUtf8().size());
}

// About 1 MB of stored text: paragraphs with formulas.
QString largeText() {
    Json ops = Json::array();
    int bytes = 0;
    // bytes is an estimate that only decides when to stop: the UTF-8 length of the line plus a
    // flat 40 for the two inserts after it. Paragraph 0 adds 101 + 40 = 141, which leads to about
    // 7,000 paragraphs. Keys, quotes and escapes make the encoded text longer; the bytes counter
    // of EditorReadonlyBuild gives its real size.
    for (int i = 0; bytes < 1'000'000; ++i) {
        const std::string line =
            QStringLiteral("第%1段：物体在光滑水平面上做匀加速直线运动，加速度由牛顿第二定律求得 ").arg(i).toStdString();
        ops.push_back(Json{{"insert", line}});
        ops.push_back(Json{{"insert", Json{{"math", R"({"latex":"a=\\frac{F}{m}"})"}}}});
        ops.push_back(Json{{"insert", "。\n"}});
        bytes += static_cast<int>(line.size()) + 40;
    }
    return encoded(ops);
}

const QString& large() {
    static const QString text = largeText();
    return text;
}

void EditorReadonlyBuild(benchmark::State& state) {
    // The JSON is parsed outside the loop, so the editor's time starts at the Delta.
    // ReaderContentBuild hands over the text itself, so any parsing the reader does is in its
    // time.
    const auto ops = platform::json::parse(large().toStdString());
    for (auto _ : state) {
        auto controller = content::editor::createAppQuillController(platform::richtext::Delta::fromJson(ops));
        platform::richtext::RichTextEditor editor(controller);
        content::editor::configureRichTextEditor(editor, learning::views::buildReaderContentEmbedBuilders(false, {}, {}));
        editor.setEditorReadOnly(true);
        editor.document()->setTextWidth(kWidth);
        // Qt lays a text document out lazily; asking for its size makes it finish the whole
        // document at the width set above, not just the top.
        benchmark::DoNotOptimize(editor.document()->size());
    }
    state.counters["bytes"] = static_cast<double>(large().toUtf8().size());
}

void ReaderContentBuild(benchmark::State& state) {
    for (auto _ : state) {
        learning::views::ReadonlyRichContent view({.text = large(), .allowDrill = false});
        view.resize(kWidth, 600);
        view.layout()->activate();
        benchmark::DoNotOptimize(view.documentView()->editor()->document()->size());
    }
}

constexpr int kAccesses = 200;

// Lays `child` out in a themed window of the home's size, every layout below
// it activated.
void layOut(QWidget* child) {
    platform::ui::ThemeScope window(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
    window.setChild(child);
    window.resize(kWidth, 800);
    // findChildren searches every depth, and a widget's layout is its QObject child, so this
    // reaches child's own layout as well as those of the widgets inside it.
    for (auto* layout : child->findChildren<QLayout*>()) layout->activate();
    benchmark::DoNotOptimize(child->sizeHint());
}

// Each access has its own id, and its spectrumId must equal the id of the spectrum it carries: i =
// 5 gives access 8005 on spectrum 1005. The node lists stay empty.
learning::page::ViewerAccesses readerAccesses() {
    learning::page::ViewerAccesses list;
    for (int i = 0; i < kAccesses; ++i)
        list.accesses.push_back(models::LearningSpectrum::create(
            {.id = 8000 + i,
             .authUserId = protocol::Uuid::parse(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3302")),
             .spectrumId = 1000 + i,
             .spectrum = models::Spectrum::create({.id = 1000 + i,
                                                   .spectrumName = QStringLiteral("高中物理 %1").arg(i),
                                                   .description = QStringLiteral("力学、电磁学与热学的综合题谱"),
                                                   .nodes = std::vector<models::Ptr<models::ServerNode>>{},
                                                   .rootNodeOrder = std::vector<protocol::Uuid>{}}),
             .userMemoryFactor = 1.0}));
    return list;
}

class ConnectedMonitor final : public platform::rpc::ConnectivityMonitor {};

// The cards ask the client whether a reader is signed in; nobody is, so no
// cover is fetched and the build is all that is timed.
app::server::ServerClient& signedOutClient() {
    // Declared before client because statics are destroyed in reverse order: the client goes
    // first, while its folder still exists.
    static QTemporaryDir folder;
    static const auto client = [] {
        // The root is set before the client is created, so that paths it takes from AppDirectories
        // already lie in the temporary folder.
        platform::storage::AppDirectories::setRootForTesting(folder.path());
        return app::server::createServerClient(
            QStringLiteral("http://127.0.0.1:9/"),
            {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
             .connectivityMonitor = std::make_unique<ConnectedMonitor>()});
    }();
    return *client;
}

void ReaderGrid(benchmark::State& state) {
    platform::state::Container container({app::state::clientProvider.overrideWithValue(&signedOutClient()),
                                          learning::page::viewerClientProvider.overrideWithValue(readerAccesses())});
    // The accesses are in before the clock starts: the build is timed, not the call.
    auto subscription = container.listen(learning::page::viewerClientProvider, [](const auto&) {});
    while (container.read(learning::page::viewerClientProvider).isLoading()) QCoreApplication::processEvents();
    int cards = 0;
    for (auto _ : state) {
        auto* list = new learning::page::ReaderSpectrumList(container);
        layOut(list);
        cards = list->cardsBuilt();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The count from the last pass; it should match the 200 accesses, or the comparison with the
    // bare cards does not hold.
    state.counters["cards"] = cards;
}

// The baseline for ReaderGrid: kAccesses cards with the same description text and the same layOut,
// but no container, provider or client.
void BareCardGrid(benchmark::State& state) {
    for (auto _ : state) {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        for (int i = 0; i < kAccesses; ++i) {
            auto* card = new platform::ui::Card;
            card->setTitle(QStringLiteral("题谱 高中物理 %1").arg(i));
            card->setDescription(QStringLiteral("力学、电磁学与热学的综合题谱"));
            layout->addWidget(card);
        }
        layOut(column);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

BENCHMARK(NextProblem)->Unit(benchmark::kMillisecond);
BENCHMARK(BareCardGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(ReaderGrid)->Unit(benchmark::kMillisecond);
// Three passes here and for the reader, so both average over the same number. In a full run this
// one goes first and builds large() before its loop; with the two lines swapped, the reader's
// first pass would pay for it.
BENCHMARK(EditorReadonlyBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReaderContentBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin in the QApplication constructor, so this has to come first;
    // offscreen lets the run go without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The BENCHMARK lines above only register, so these installs still come before the first
    // benchmark creates a record or a view.
    protocol::models::installRecords();
    content::tables::installContentTables();
    learning::page::installLearningViews();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
