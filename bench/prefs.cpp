// The protected preference store: first and cached protected reads and writes of an int, a flush of 60
// changed entries to a file store in a temporary folder, and, in the same run for comparison, one OpenSSL
// PBKDF2 of 1000 iterations (the derivation a first read of a key needs: 48 bytes, which is three SHA-1
// blocks of 1000 iterations each; the one-block form is shown beside it).
//
// Targets: cached protected read <= 2 us; flush of 60 entries <= 1 ms; first read <= 1.1 x the PBKDF2.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/Installation.h"
#include "platform/crypto/Crypto.h"
#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"
#include "progress/CProtectedPrefs.h"

namespace {

using Brivel::CProtectedPrefs;
using Brivel::CProtectedPrefsSettings;

// A password of the store's shape (32 lowercase hex digits) and the store's 13-byte salt.
const std::string PASSWORD = "75c65f19deae48943bce794ca319bd74";

void BM_Pbkdf2Sha1_1000_48Bytes(benchmark::State& state) {
  for (auto _ : state) {
    auto derived = eng::crypto::Pbkdf2HmacSha1(eng::crypto::AsBytes(PASSWORD),
                                               CProtectedPrefsSettings::DEFAULT_DERIVATION_SALT, 1000, 48);
    benchmark::DoNotOptimize(derived.data());
  }
}
BENCHMARK(BM_Pbkdf2Sha1_1000_48Bytes)->Unit(benchmark::kMicrosecond);

void BM_Pbkdf2Sha1_1000_20Bytes(benchmark::State& state) {
  for (auto _ : state) {
    auto derived = eng::crypto::Pbkdf2HmacSha1(eng::crypto::AsBytes(PASSWORD),
                                               CProtectedPrefsSettings::DEFAULT_DERIVATION_SALT, 1000, 20);
    benchmark::DoNotOptimize(derived.data());
  }
}
BENCHMARK(BM_Pbkdf2Sha1_1000_20Bytes)->Unit(benchmark::kMicrosecond);

// The game's switches (encryption on) over a memory store holding one protected entry.
struct ProtectedStore {
  ProtectedStore() { CProtectedPrefs::SetInt("coins", 1234); }
  eng::MemoryStore store;
  host::Installation installation{{.store = &store}};
};

void BM_ProtectedGetInt_First(benchmark::State& state) {
  ProtectedStore prefs;
  for (auto _ : state) {
    state.PauseTiming();
    CProtectedPrefs::Configure();  // a new run: nothing derived, nothing cached
    state.ResumeTiming();
    benchmark::DoNotOptimize(CProtectedPrefs::GetInt("coins", 10));
  }
}
BENCHMARK(BM_ProtectedGetInt_First)->Unit(benchmark::kMicrosecond);

// The first read and one PBKDF2 timed in the same iteration, in alternating order, so that a busy machine
// slows both alike; the counter `ratio` is the target's figure (first read / PBKDF2, at most 1.1).
void BM_ProtectedGetInt_FirstOverPbkdf2(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ProtectedStore prefs;
  double readSeconds = 0;
  double deriveSeconds = 0;
  bool readFirst = false;
  for (auto _ : state) {
    CProtectedPrefs::Configure();
    readFirst = !readFirst;
    double read = 0;
    double derive = 0;
    for (int step = 0; step < 2; ++step) {
      auto start = Clock::now();
      if ((step == 0) == readFirst) {
        benchmark::DoNotOptimize(CProtectedPrefs::GetInt("coins", 10));
        read = std::chrono::duration<double>(Clock::now() - start).count();
      } else {
        auto derived = eng::crypto::Pbkdf2HmacSha1(eng::crypto::AsBytes(PASSWORD),
                                                   CProtectedPrefsSettings::DEFAULT_DERIVATION_SALT, 1000, 48);
        benchmark::DoNotOptimize(derived.data());
        derive = std::chrono::duration<double>(Clock::now() - start).count();
      }
    }
    state.SetIterationTime(read);
    readSeconds += read;
    deriveSeconds += derive;
  }
  state.counters["pbkdf2_us"] = benchmark::Counter(deriveSeconds * 1e6 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(readSeconds / deriveSeconds);
}
BENCHMARK(BM_ProtectedGetInt_FirstOverPbkdf2)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_ProtectedGetInt_Cached(benchmark::State& state) {
  ProtectedStore prefs;
  CProtectedPrefs::GetInt("coins", 10);
  for (auto _ : state) benchmark::DoNotOptimize(CProtectedPrefs::GetInt("coins", 10));
}
BENCHMARK(BM_ProtectedGetInt_Cached);

void BM_ProtectedSetInt_First(benchmark::State& state) {
  ProtectedStore prefs;
  std::int32_t value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CProtectedPrefs::Configure();
    state.ResumeTiming();
    CProtectedPrefs::SetInt("coins", ++value);
  }
}
BENCHMARK(BM_ProtectedSetInt_First)->Unit(benchmark::kMicrosecond);

void BM_ProtectedSetInt_Cached(benchmark::State& state) {
  ProtectedStore prefs;
  std::int32_t value = 0;
  for (auto _ : state) CProtectedPrefs::SetInt("coins", ++value);
}
BENCHMARK(BM_ProtectedSetInt_Cached);

// A file store in a fresh temporary folder, removed at the end.
struct TempFileStore {
  TempFileStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbchain-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder = pattern;
    store.emplace(eng::FileStoreSettings{folder});
  }
  ~TempFileStore() {
    store.reset();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::optional<eng::FileStore> store;
};

// 60 changed entries of the sizes the game writes: protected ints (24-character cipher texts) and some
// longer protected texts.
void BM_FileStoreFlush60ChangedEntries(benchmark::State& state) {
  TempFileStore file;
  std::int32_t round = 0;
  std::string text(24, 'A');
  std::string longText(88, 'B');
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (int i = 0; i < 60; ++i) {
      std::string key = "entry_" + std::to_string(i);
      std::string& value = i % 10 == 0 ? longText : text;
      value[static_cast<std::size_t>(i) % value.size()] = static_cast<char>('A' + round % 26);
      file.store->SetString(key, value);
    }
    state.ResumeTiming();
    file.store->Flush();
  }
}
BENCHMARK(BM_FileStoreFlush60ChangedEntries)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
