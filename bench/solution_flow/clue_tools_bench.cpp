// The 途衡 editor's clue tools on the seeded 500-segment flow (250 clues),
// each timed against the model step it shows, in the same process, and
// printed as a ratio: building the inline picker and one keystroke of its
// search (against grouping the clues by source alone; a frame is 16.7 ms,
// a keystroke at most 3x), opening "删除线索" for a clue cited 60 times
// (against building its reference groups; a frame, at most 2x) and
// proposing a stem clue from a selection of a 20,000-character stem
// (against taking the draft text alone; a frame, at most 2x). The views are
// built, laid out and painted into an image, as a frame would.
#include "common/median_ms.h"
#include "content/format/stored_documents.h"
#include "content/toolbar/clue_row_factory.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_lookup.h"
#include "platform/ui/theme_presets.h"
#include "protocol/models/records_fwd.h"
#include "solution_flow/clues/install_solution_flow_views.h"
#include "solution_flow/clues/proposition_delete_dialog.h"
#include "solution_flow/clues/proposition_picker_view.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/model/proposition_picker.h"
#include "solution_flow/model/proposition_reference_groups.h"
#include "solution_flow/model/proposition_removal.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "solution_flow/model/solution_steps.h"
#include "solution_flow/segments/stem_segment_editor.h"
#include "support/solution_flow/seeded_flow_builder.h"
#include "support/solution_flow/showcase_flow_builder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

namespace model = solution_flow::model;
namespace clues = solution_flow::clues;
using platform::json::Json;

using bench_support::medianMs;

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        platform::async::drainMicrotasks();
        platform::async::runPostFrameCallbacks();
    }
}

// A frame of the widget: laid out at its width and painted.
void paintFrame(QWidget& widget, int width) {
    widget.resize(width, std::max(200, widget.sizeHint().height()));
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&image);
}

std::shared_ptr<content::toolbar::PropositionEditingContext> contextOf(const model::FlowPtr& flow,
                                                                       const model::StepLabels& labels,
                                                                       const protocol::models::Ptr<protocol::models::SolutionSegment>& segment) {
    auto context = std::make_shared<content::toolbar::PropositionEditingContext>();
    context->flow = flow;
    context->propositions = model::ledgerOf(*flow);
    context->segment = segment;
    for (const auto& [id, label] : labels) context->stepLabelsBySegmentId.insert(id.toString(), label);
    context->onInsertExisting = [](const content::toolbar::ClueRecord&) {};
    context->onRememberCaret = [](bool) {};
    return context;
}

QString deltaOf(std::vector<Json> ops) {
    Json list = Json::array();
    for (auto& op : ops) list.push_back(std::move(op));
    list.push_back(Json::object({{"insert", "\n"}}));
    return QString::fromStdString(platform::json::encode(list));
}

// The flow with its first clue cited in the derivations of 60 segments.
model::FlowPtr withSixtyCitations(const model::FlowPtr& flow, const model::PropositionPtr& clue) {
    auto segments = flow->segments();
    for (std::size_t i = 1; i <= 60 && i < segments.size(); ++i) {
        auto intros = segments[i]->propositionIds().value_or(std::vector<protocol::Uuid>{});
        intros.push_back(clue->id());
        segments[i] = segments[i]->copyWith(
            {.derivationDelta = deltaOf({Json::object({{"insert", "由"}}), testing_support::clueEmbedInsert(clue->id(), clue->text()),
                                         Json::object({{"insert", "可得"}})}),
             .propositionIds = intros});
    }
    return flow->copyWith({.segments = segments});
}

// About 20,000 characters of stem: sentences with a formula every few.
platform::richtext::Delta longStem() {
    std::vector<Json> ops;
    int length = 0;
    for (int i = 0; length < 20000; ++i) {
        const QString sentence = QStringLiteral("第%1句：一质量为 m 的小球从高 h 处由静止释放，沿光滑轨道下滑，").arg(i + 1);
        ops.push_back(Json::object({{"insert", sentence.toStdString()}}));
        length += int(sentence.size());
        if (i % 4 == 0) {
            ops.push_back(Json::object({{"insert", Json::object({{"math", "v=\\sqrt{2gh}"}})}}));
            ++length;
        }
        if (i % 6 == 5) {
            ops.push_back(Json::object({{"insert", "\n"}}));
            ++length;
        }
    }
    return content::format::documentFromStoredText(deltaOf(std::move(ops)));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    protocol::models::installRecords();
    model::installSolutionFlowModel();
    clues::installSolutionFlowViews();
    platform::ui::setApplicationTheme(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));

    const auto flow = testing_support::buildSeededFlow({.segments = 500});
    const auto& ledger = model::ledgerOf(*flow);
    const auto labels = model::solutionStepLabels(flow);
    std::printf("flow: %zu segments, %zu clues\n", flow->segments().size(), ledger.size());

    // The inline picker in a field of the 250th segment, whose text holds two clues.
    const auto segment = flow->segments()[250];
    const auto context = contextOf(flow, labels, segment);
    auto controller = platform::richtext::RichTextController::create(
        content::format::documentFromStoredText(segment->derivationDelta().value_or(QString())));
    const auto newPicker = [&] {
        return std::make_unique<clues::PropositionPicker>(clues::PropositionPickerInputs{
            .context = context,
            .layout = clues::PropositionPickerLayout::toolbarInline,
            .controller = controller,
            .insertEnabled = true});
    };
    const double grouping = medianMs(21, [&] { (void)model::groupPropositionsBySource(*flow, ledger, QString(), labels); });
    const double build = medianMs(11, [&] {
        auto picker = newPicker();
        paintFrame(*picker, 420);
    });
    std::printf("picker: build and paint = %.2f ms (frame 16.7), grouping alone = %.2f ms\n", build, grouping);

    auto picker = newPicker();
    paintFrame(*picker, 420);
    settle();
    const QStringList queries = {QStringLiteral("的"), QStringLiteral("的一"), QStringLiteral("的"), QString()};
    int next = 0;
    const double keystroke = medianMs(21, [&] {
        picker->searchField()->lineEdit()->setText(queries[next++ % queries.size()]);
        paintFrame(*picker, 420);
    });
    next = 0;
    const double groupingQuery = medianMs(21, [&] {
        (void)model::groupPropositionsBySource(*flow, ledger, queries[next++ % queries.size()], labels);
    });
    std::printf("picker: keystroke = %.2f ms (frame 16.7), grouping with the query = %.2f ms, ratio %.2f (bound 3)\n",
                keystroke, groupingQuery, keystroke / groupingQuery);
    picker.reset();

    // "删除线索" for a clue cited 60 times.
    const auto cited = withSixtyCitations(flow, ledger.front());
    const auto clue = model::ledgerOf(*cited).front();
    const auto refs = model::propositionRefsBeyondLinks(*cited, clue->id());
    const double groups = medianMs(21, [&] { (void)model::buildPropositionReferenceGroups(cited, refs); });
    const double dialog = medianMs(11, [&] {
        auto answer = std::make_shared<std::optional<clues::PropositionDeleteResult>>();
        clues::PropositionDeleteDialog view(cited, clue, refs, answer, 1000);
        paintFrame(view, 520);
    });
    std::printf("delete dialog: %zu references, open and paint = %.2f ms (frame 16.7), groups alone = %.2f ms, ratio %.2f (bound 2)\n",
                refs.size(), dialog, groups, dialog / groups);

    // A stem clue proposed from a selection in the middle of a 20,000-character stem.
    const auto stem = longStem();
    const platform::richtext::Selection selection{9000, 9400};
    const double draftAlone = medianMs(21, [&] { (void)model::extractStemClueDraft(stem, selection); });
    const double proposed = medianMs(21, [&] {
        const auto draft = model::extractStemClueDraft(stem, selection);
        solution_flow::segments::PendingPropositionDraftCard card(draft.value_or(QString()), 1, [](QString) {}, [] {});
        paintFrame(card, 480);
    });
    settle();
    std::printf("stem extraction: draft card proposed and painted = %.2f ms (frame 16.7), draft text alone = %.2f ms, "
                "ratio %.2f (bound 2)\n",
                proposed, draftAlone, proposed / draftAlone);
    return 0;
}
