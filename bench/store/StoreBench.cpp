// Latency of committed writes and of reads on a store file, with the median, 99th percentile and
// worst single call reported beside Google Benchmark's mean.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A store in a fresh temporary directory, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "ironstride-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store_ = engine::Store::open(dir_ / "bench.db");
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    engine::Store& operator*() const { return *store_; }
    engine::Store* operator->() const { return store_.get(); }
    explicit operator bool() const { return store_ != nullptr; }

private:
    fs::path dir_;
    std::unique_ptr<engine::Store> store_;
};

// Per-call durations, reported as counters in microseconds.
class Latencies {
public:
    explicit Latencies(benchmark::State& state) : state_(state) {
        samples_.reserve(static_cast<std::size_t>(state.max_iterations));
    }
    void add(Clock::duration d) { samples_.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    ~Latencies() {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        const auto at = [&](double q) { return samples_[std::size_t(q * double(samples_.size() - 1))]; };
        state_.counters["p50_us"] = at(0.5);
        state_.counters["p99_us"] = at(0.99);
        state_.counters["max_us"] = samples_.back();
    }
    Latencies(const Latencies&) = delete;
    Latencies& operator=(const Latencies&) = delete;

private:
    benchmark::State& state_;
    std::vector<double> samples_;
};

// No checkpoint by hand: the store checkpoints itself when a write takes the log past its size
// limit, and that write's time is measured with the rest (it is the max_us figure).
template <class Write>
void measureWrites(benchmark::State& state, Write write) {
    BenchStore store;
    if (!store) return state.SkipWithError("cannot open the store");
    Latencies latencies(state);
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!write(*store, n++)) return state.SkipWithError("a write failed");
        latencies.add(Clock::now() - start);
    }
}

void BM_SetInt(benchmark::State& state) {
    measureWrites(state, [](engine::Store& s, int n) { return s.setInt("coins", n); });
}
BENCHMARK(BM_SetInt);

// SQLite skips writing a page whose bytes do not change, so every write here changes the value.
void BM_SetString64(benchmark::State& state) {
    std::string value(64, 's');
    measureWrites(state, [&](engine::Store& s, int n) {
        value[0] = char('a' + n % 26);
        return s.setString("profile", value);
    });
}
BENCHMARK(BM_SetString64);

template <class Read>
void measureReads(benchmark::State& state, Read read) {
    BenchStore store;
    if (!store) return state.SkipWithError("cannot open the store");
    for (int i = 0; i < 200; ++i)
        store->setInt("key" + std::to_string(i), i);
    store->setInt("coins", 1250);
    store->setString("profile", std::string(64, 's'));
    store->checkpoint();
    Latencies latencies(state);
    for (auto _ : state) {
        const auto start = Clock::now();
        read(*store);
        latencies.add(Clock::now() - start);
    }
}

void BM_GetInt(benchmark::State& state) {
    measureReads(state, [](const engine::Store& s) { benchmark::DoNotOptimize(s.getInt("coins", 0)); });
}
BENCHMARK(BM_GetInt);

void BM_GetIntMissing(benchmark::State& state) {
    measureReads(state, [](const engine::Store& s) { benchmark::DoNotOptimize(s.getInt("nothing", 0)); });
}
BENCHMARK(BM_GetIntMissing);

void BM_GetString64(benchmark::State& state) {
    measureReads(state, [](const engine::Store& s) { benchmark::DoNotOptimize(s.getString("profile", "")); });
}
BENCHMARK(BM_GetString64);

// A checkpoint after a scene's worth of writes (100 changed values).
void BM_CheckpointAfter100Writes(benchmark::State& state) {
    BenchStore store;
    if (!store) return state.SkipWithError("cannot open the store");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < 100; ++i)
            store->setInt("key" + std::to_string(i), round);
        state.ResumeTiming();
        store->checkpoint();
    }
}
BENCHMARK(BM_CheckpointAfter100Writes)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
