// The block operations of the layer view, which run on every mouse event of a drag, in a layer of 200 blocks
// (cases of 400 x 300 x 250 mm, 40 along and 5 across a 17 x 2.45 m space with 10 mm between them, a free lane
// along the far side): a 100 mm ClampResize drag (one unit a pass), a ClampMove of 12 m along the lane up to a block in
// it, and a DropToRest from 1 m above the cases: microseconds per call. And MergeBlocks on the 2,720 single boxes
// of the truck benchmark load, as a read merges them: milliseconds. Each reports its ratio to one plain pass over
// the same blocks in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"
#include "model_fixture.hpp"

using namespace dovo::editor;

namespace {

// The yardstick: one pass over every block of a list that reads its extents, in microseconds.
double PlainPassUs(const BlockList& list) {
    constexpr int kRuns = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRuns; ++r) {
        int64_t sum = 0;
        for (const auto& b : list) sum += int64_t(b->x0) + b->x1 + b->y0 + b->y1 + b->z0 + b->z1;
        benchmark::DoNotOptimize(sum);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

struct CaseLayer {
    CaseLayer() {
        m.space.space_length = m.space.usable_x_to = 1700000;
        m.space.space_width = m.space.usable_y_to = 245000;
        m.space.space_height = m.header.height_limit = 270000;
        projection.picture_rect_layer = {0, 0, 1200, 400};
        m.SetUpView(kPictureLayer);
        projection.SetUpView(kPictureLayer);
        type = test::AddType(m, 400, 300, 250, 8);
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 5; ++j) Add(i * 41000, j * 31000, 0);
        last_in_row = list[std::size_t(39 * 5)].get();  // x 15990 .. 16390 mm of 17000: room to grow
    }
    CBoxBlock* Add(int32_t x, int32_t y, int32_t z) {
        BlockList one;
        one.push_back(test::Block(type, 1, x, y, z));
        m.ToViewCorner(one);
        list.push_back(std::move(one.front()));
        return list.back().get();
    }
    CLoadModel m;
    CProjection projection{m};  // the layer picture's
    CInnerType* type = nullptr;
    BlockList list;
    CBoxBlock* last_in_row = nullptr;
};

void Report(benchmark::State& state, double us, const BlockList& list) {
    state.counters["blocks"] = double(list.size());
    state.counters["us_per_call"] = us;
    state.counters["x_plain_pass"] = us / PlainPassUs(list);
}

template <typename Call>
void RunPerCall(benchmark::State& state, CaseLayer& layer, CBoxBlock& block, Call call) {
    const CBoxBlock start = block;
    double total_us = 0;
    for (auto _ : state) {
        block = start;
        const auto t0 = std::chrono::steady_clock::now();
        call();
        total_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    Report(state, total_us / double(state.iterations()), layer.list);
}

void BM_ClampResize100mm(benchmark::State& state) {
    CaseLayer layer;
    CBoxBlock& block = *layer.last_in_row;
    RunPerCall(state, layer, block, [&] {
        int32_t dx = 10000, dy = 0;
        layer.m.ClampResize(layer.list, block, dx, dy, 4, 40000, 30000);
        benchmark::DoNotOptimize(dx);
    });
}
BENCHMARK(BM_ClampResize100mm);

void BM_ClampMoveAlongTheLane(benchmark::State& state) {
    CaseLayer layer;
    layer.Add(1220000, 170000, 0);  // in the lane: the first step meets it and is halved
    CBoxBlock& block = *layer.Add(0, 170000, 0);
    RunPerCall(state, layer, block, [&] {
        int32_t dx = 1200000, dy = 0;
        layer.m.ClampMove(layer.projection, layer.list, block, dx, dy, false);
        benchmark::DoNotOptimize(dx);
    });
}
BENCHMARK(BM_ClampMoveAlongTheLane);

void BM_DropToRestFrom1m(benchmark::State& state) {
    CaseLayer layer;
    CBoxBlock& block = *layer.Add(20 * 41000 + 10000, 2 * 31000 + 10000, 25000 + 100000);
    RunPerCall(state, layer, block, [&] { benchmark::DoNotOptimize(layer.m.DropToRest(layer.list, block)); });
}
BENCHMARK(BM_DropToRestFrom1m);

// --- MergeBlocks on the truck load's boxes -----------------------------------------------------------------------
// The truck load's 2,720 boxes as a read holds them before it merges them: one block a box record, in the file's
// order, bound to their inner types, in the view extents of the layer picture and in painter's order.
BlockList UnmergedBoxes(const CLoadModel& model, const dovo::test_support::LoadFileBuilder& builder) {
    const std::string bytes = builder.Bytes();
    const std::size_t first = std::size_t(kHeaderSize) + builder.types.size() * std::size_t(kInnerTypeRecordSize);
    BlockList boxes;
    for (std::size_t i = 0; i < builder.boxes.size(); ++i) {
        const auto* record = reinterpret_cast<const uint8_t*>(bytes.data() + first + i * kBoxRecordSize);
        boxes.push_back(std::make_unique<CBoxBlock>(DecodeBoxRecord(record)));
    }
    CLoadModel::BindInnerTypes(model.inner_types, boxes);
    CLoadModel::NormalizeOrientations(model.inner_types, boxes);
    model.ToViewCorner(boxes);
    CLoadModel::SortLayerBlocks(boxes);
    return boxes;
}

void BM_MergeTruckBoxes(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dovo_bench_blocks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "TRUCK.L01").string();
    dovo::win::WriteFileAtomic(path, dovo::test_support::TruckBenchLoad().Bytes());
    const dovo::test_support::LoadFileBuilder builder = dovo::test_support::TruckBenchLoad();
    std::unique_ptr<CLoadModel> model = ReadLoadFile(path, LoadReadSettings{}).model;
    std::filesystem::remove_all(folder);
    if (!model) {
        state.SkipWithError("read failed");
        return;
    }
    const BlockList boxes = UnmergedBoxes(*model, builder);
    double total_ms = 0;
    std::size_t blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BlockList list;
        CLoadModel::DeepCopyBlockList(boxes, list);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        model->MergeBlocks(list);
        total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        blocks = list.size();
    }
    const double ms = total_ms / double(state.iterations());
    state.counters["boxes"] = double(boxes.size());
    state.counters["blocks_after"] = double(blocks);
    state.counters["ms"] = ms;
    state.counters["x_plain_pass"] = ms * 1000 / PlainPassUs(boxes);
    state.SetItemsProcessed(state.iterations() * int64_t(boxes.size()));
}
BENCHMARK(BM_MergeTruckBoxes)->Unit(benchmark::kMillisecond);

}  // namespace
