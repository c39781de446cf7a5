// The Delta algebra on large documents with scattered edits, and reading and
// writing a large stored document, against nlohmann's own parse and dump.
//
// Targets: each algebra operation at 100,000 ops takes at most 15 times its
// time at 10,000 (the oN fit shows it); reading plus writing costs at most
// twice ordered_json::parse plus dump of the same text.
#include "content/format/math_embed_data.h"
#include "content/format/stored_json.h"
#include "content/format/table_embed_data.h"
#include "platform/json/json.h"
#include "platform/richtext/delta.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

using platform::json::Json;
using platform::richtext::Delta;

// Deterministic content of the kinds stored fields hold: Chinese text with
// formatting, formulas, tables and images.
class Generator {
public:
    // The content depends on the seed and on the order of the calls, since all methods draw from
    // the one generator. An extra draw anywhere changes everything made after it.
    explicit Generator(unsigned seed) : random_(seed) {}

    QString chinese(int characters) {
        QString text;
        // Gives code points from 0x4E00 to 0x9DFF. Each is a single UTF-16 unit below the
        // surrogate range, so the text's length equals the number of characters asked for.
        for (int i = 0; i < characters; ++i) text += QChar(char16_t(0x4E00 + random_() % 0x5000));
        return text;
    }

    Json formula() {
        return content::format::buildMathCustomEmbedValue(
            QStringLiteral("\\frac{%1}{%2}").arg(random_() % 100).arg(random_() % 100), 18.0, std::nullopt,
            QStringLiteral("1700000000000000_%1").arg(random_() % 65535));
    }

    Json table() {
        content::format::TableEmbedData table;
        table.id = QStringLiteral("t-%1").arg(random_());
        for (int r = 0; r < 2; ++r) {
            content::format::TableRow row;
            for (int c = 0; c < 2; ++c) {
                content::format::TableCell cell;
                cell.runs.push_back(content::format::TableTextRun{chinese(4), std::nullopt});
                row.cells.push_back(cell);
            }
            table.rows.push_back(row);
        }
        // The table is stored as encoded text inside the embed, so its quotes are escaped once
        // more in the document.
        return Json{{"table", table.encode().toStdString()}};
    }

    Json image() { return Json{{"image", "cos://0b7e8f8a-1111-4c2b-9a31-5f1e7c2d9b01/" + std::to_string(random_())}}; }

    // Of 20 draws, on average one gives a formula, one a table or an image (a table in a quarter
    // of those cases), one a line break and 17 a run of 2 to 11 characters. Bold goes by the
    // parity of the index, so two text runs in a row always differ in their attributes and cannot
    // be joined into one op.
    Delta document(int ops) {
        Delta doc;
        const Json bold = {{"bold", true}};
        for (int i = 0; i < ops; ++i) {
            switch (random_() % 20) {
            case 0: doc.insertEmbed(formula()); break;
            case 1: doc.insertEmbed(random_() % 4 == 0 ? table() : image()); break;
            case 2: doc.insert(QStringLiteral("\n")); break;
            default: doc.insert(chinese(2 + int(random_() % 10)), i % 2 ? bold : Json()); break;
            }
        }
        doc.insert(QStringLiteral("\n"));
        return doc;
    }

    // A change with an edit about every hundredth op's worth of positions.
    Delta scatteredEdits(const Delta& doc, int salt) {
        Delta change;
        const qint64 length = doc.length();
        const qint64 edits = std::max<qint64>(1, qint64(doc.ops().size()) / 100);
        const qint64 stride = length / (edits + 1);
        qint64 at = 0;
        for (qint64 e = 0; e < edits; ++e) {
            // The step is the stride less 0, 1 or 2. An insert uses up no position of the original
            // document, a removal 1 and a format 2, so on average step and edit together make one
            // stride. With 10,000 ops and a length of 56,560 there are 100 edits, the stride is
            // 560 and the steps are 558 to 560, which leaves about one stride free at the end.
            const qint64 step = stride - 2 + qint64(random_() % 3);
            change.retain(step);
            at += step;
            switch ((random_() + unsigned(salt)) % 3) {
            case 0: change.insert(chinese(3)); break;
            case 1: change.remove(1); ++at; break;
            default: change.retain(2, Json{{"italic", true}}); at += 2; break;
            }
        }
        (void)at;
        return change;
    }

private:
    std::mt19937 random_;
};

// Both changes are written against the same document, as transform needs, and the edited document
// is the result of applying the first of them.
struct Workload {
    Delta doc;
    Delta change;
    Delta otherChange;
    Delta edited;
};

// Builds each size once and hands the same data to all four algebra benchmarks, before their timed
// loops. References stay valid when another size is added, because a std::map does not move its
// elements.
const Workload& workload(int ops) {
    static std::map<int, Workload> built;
    auto [it, added] = built.try_emplace(ops);
    if (added) {
        Generator generator{unsigned(ops)};
        it->second.doc = generator.document(ops);
        it->second.change = generator.scatteredEdits(it->second.doc, 0);
        it->second.otherChange = generator.scatteredEdits(it->second.doc, 1);
        it->second.edited = it->second.doc.compose(it->second.change);
    }
    return it->second;
}

void BM_Compose(benchmark::State& state) {
    const auto& w = workload(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(w.doc.compose(w.change));
    // Tells the library the size of this run; the linear fit requested at registration is computed
    // from it.
    state.SetComplexityN(state.range(0));
}

void BM_Transform(benchmark::State& state) {
    const auto& w = workload(int(state.range(0)));
    // Both changes start from the same document; the flag settles which one goes first where they
    // insert at the same place.
    for (auto _ : state) benchmark::DoNotOptimize(w.change.transform(w.otherChange, true));
    state.SetComplexityN(state.range(0));
}

void BM_Diff(benchmark::State& state) {
    const auto& w = workload(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(w.doc.diff(w.edited));
    state.SetComplexityN(state.range(0));
}

void BM_Invert(benchmark::State& state) {
    const auto& w = workload(int(state.range(0)));
    // Takes the document as it was before the change, since removed text and former attributes can
    // only be recovered from there.
    for (auto _ : state) benchmark::DoNotOptimize(w.change.invert(w.doc));
    state.SetComplexityN(state.range(0));
}

// The sizes are ten times apart, so linear growth gives a ratio of about 10, and the limit of 15
// leaves room for cache effects.
BENCHMARK(BM_Compose)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transform)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diff)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Invert)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// A stored document of about 1 MB.
const std::string& storedMegabyte() {
    static const std::string text = [] {
        // One generator goes on through all the rounds, so each block of 500 inserts has different
        // content. The encoded size is measured after each round, and the text ends up at or just
        // above 1,000,000 bytes.
        Generator generator(99);
        Delta doc;
        while (platform::json::encode(doc.toJson()).size() < 1'000'000) doc = doc.concat(generator.document(500));
        return platform::json::encode(doc.toJson());
    }();
    return text;
}

void BM_StoredReadWrite(benchmark::State& state) {
    const std::string& text = storedMegabyte();
    for (auto _ : state) {
        const Delta doc = Delta::fromJson(platform::json::parse(text));
        benchmark::DoNotOptimize(platform::json::encode(doc.toJson()));
    }
    // Counts the text once per iteration, although it is both read and written.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_NlohmannParseDump(benchmark::State& state) {
    const std::string& text = storedMegabyte();
    // The baseline: the same text to a JSON value and back, with no Delta in between.
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text).dump());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_StoredReadWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseDump)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
