// The preference store's two costs: a get answered from the cache (the game reads settings while it
// runs) and a set that is on disk when it returns (saved at the end of a race or on a settings change).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vellox-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A store about as full as the game's: a hundred keys of each type.
void Fill(engine::PreferenceStore& store) {
    for (int i = 0; i < 100; ++i) {
        store.SetInt(fmt::format("Level{}Stars", i), i);
        store.SetFloat(fmt::format("Level{}BestTime", i), 40.0f + i);
        store.SetString(fmt::format("Level{}Name", i), fmt::format("Track {}", i));
    }
}

void BM_PrefsGetCachedInt(benchmark::State& state) {
    ScratchFolder folder;
    auto store = engine::PreferenceStore::Open(folder.path());
    Fill(*store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt("Level57Stars", -1));
    }
}
BENCHMARK(BM_PrefsGetCachedInt);

void BM_PrefsSetIntDurable(benchmark::State& state) {
    ScratchFolder folder;
    auto store = engine::PreferenceStore::Open(folder.path());
    Fill(*store);
    int32_t value = 0;
    for (auto _ : state) {
        store->SetInt("Level57Stars", ++value);
    }
}
BENCHMARK(BM_PrefsSetIntDurable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
