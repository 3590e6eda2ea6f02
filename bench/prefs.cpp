// The protected preference store: first and cached protected reads and writes of an int, a flush of 60
// changed entries to a file store in a temporary folder, and, in the same run for comparison, the key
// derivation a first read needs (PBKDF2-HMAC-SHA1, 1000 iterations, 48 bytes: three SHA-1 blocks of 1000
// iterations each) three ways: the store's, OpenSSL's PKCS5_PBKDF2_HMAC (what the store used before), and
// a floor written here on copied SHA-1 states (the HMAC pads hashed once, two compressions an iteration).
// Last, the derivations a whole match computes: in the process's first match and in each later one.
//
// Targets: cached protected read <= 2 us; flush of 60 entries <= 1 ms; first read <= 1.1 x the floor.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/Installation.h"
#include "host/MatchSession.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"
#include "progress/CProtectedPrefs.h"

namespace {

using Brivel::CProtectedPrefs;
using Brivel::CProtectedPrefsSettings;
namespace crypto = eng::crypto;

// A password of the store's shape (32 lowercase hex digits) and the store's 13-byte salt.
const std::string PASSWORD = "75c65f19deae48943bce794ca319bd74";
const crypto::ByteView SALT = CProtectedPrefsSettings::DEFAULT_DERIVATION_SALT;

crypto::Bytes OpenSslPbkdf2(crypto::ByteView password, crypto::ByteView salt, int iterations, std::size_t length) {
  crypto::Bytes out(length);
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                        out.data()) != 1)
    throw std::runtime_error("PKCS5_PBKDF2_HMAC failed");
  return out;
}

// The floor: PBKDF2-HMAC-SHA1 at its least work on OpenSSL's SHA-1, for a password of at most 64 bytes.
// The low-level SHA-1 functions are deprecated in OpenSSL 3; their plain-struct state is what is copied.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
crypto::Bytes FloorPbkdf2(crypto::ByteView password, crypto::ByteView salt, int iterations, std::size_t length) {
  std::array<std::uint8_t, 64> ipad;
  std::array<std::uint8_t, 64> opad;
  ipad.fill(0x36);
  opad.fill(0x5c);
  for (std::size_t i = 0; i < password.size(); ++i) {
    ipad[i] ^= password[i];
    opad[i] ^= password[i];
  }
  SHA_CTX inner, outer;
  SHA1_Init(&inner);
  SHA1_Update(&inner, ipad.data(), ipad.size());
  SHA1_Init(&outer);
  SHA1_Update(&outer, opad.data(), opad.size());
  crypto::Bytes out(length);
  std::uint8_t u[20];
  std::uint8_t t[20];
  for (std::size_t done = 0, block = 1; done < length; done += 20, ++block) {
    const std::uint8_t index[4] = {0, 0, 0, static_cast<std::uint8_t>(block)};
    SHA_CTX ctx = inner;
    SHA1_Update(&ctx, salt.data(), salt.size());
    SHA1_Update(&ctx, index, 4);
    SHA1_Final(u, &ctx);
    ctx = outer;
    SHA1_Update(&ctx, u, 20);
    SHA1_Final(u, &ctx);
    std::memcpy(t, u, 20);
    for (int i = 1; i < iterations; ++i) {
      ctx = inner;
      SHA1_Update(&ctx, u, 20);
      SHA1_Final(u, &ctx);
      ctx = outer;
      SHA1_Update(&ctx, u, 20);
      SHA1_Final(u, &ctx);
      for (int b = 0; b < 20; ++b) t[b] ^= u[b];
    }
    std::memcpy(out.data() + done, t, std::min<std::size_t>(20, length - done));
  }
  return out;
}
#pragma GCC diagnostic pop

void BM_Pbkdf2Sha1_1000_48Bytes(benchmark::State& state) {
  for (auto _ : state) {
    auto derived = crypto::Pbkdf2HmacSha1(crypto::AsBytes(PASSWORD), SALT, 1000, 48);
    benchmark::DoNotOptimize(derived.data());
  }
}
BENCHMARK(BM_Pbkdf2Sha1_1000_48Bytes)->Unit(benchmark::kMicrosecond);

void BM_Pbkdf2Sha1_1000_20Bytes(benchmark::State& state) {
  for (auto _ : state) {
    auto derived = crypto::Pbkdf2HmacSha1(crypto::AsBytes(PASSWORD), SALT, 1000, 20);
    benchmark::DoNotOptimize(derived.data());
  }
}
BENCHMARK(BM_Pbkdf2Sha1_1000_20Bytes)->Unit(benchmark::kMicrosecond);

void BM_OpenSslPkcs5Pbkdf2_1000_48Bytes(benchmark::State& state) {
  for (auto _ : state) {
    auto derived = OpenSslPbkdf2(crypto::AsBytes(PASSWORD), SALT, 1000, 48);
    benchmark::DoNotOptimize(derived.data());
  }
}
BENCHMARK(BM_OpenSslPkcs5Pbkdf2_1000_48Bytes)->Unit(benchmark::kMicrosecond);

void BM_FloorPbkdf2_1000_48Bytes(benchmark::State& state) {
  if (FloorPbkdf2(crypto::AsBytes(PASSWORD), SALT, 1000, 48) !=
      OpenSslPbkdf2(crypto::AsBytes(PASSWORD), SALT, 1000, 48))
    state.SkipWithError("the floor derives other bytes");
  for (auto _ : state) {
    auto derived = FloorPbkdf2(crypto::AsBytes(PASSWORD), SALT, 1000, 48);
    benchmark::DoNotOptimize(derived.data());
  }
}
BENCHMARK(BM_FloorPbkdf2_1000_48Bytes)->Unit(benchmark::kMicrosecond);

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
    CProtectedPrefs::Configure();          // a new run
    CProtectedPrefs::ForgetDerivedKeys();  // of a new process: the key is derived again
    state.ResumeTiming();
    benchmark::DoNotOptimize(CProtectedPrefs::GetInt("coins", 10));
  }
}
BENCHMARK(BM_ProtectedGetInt_First)->Unit(benchmark::kMicrosecond);

// The first read of a later run in the same process: the cipher set-up of the same salts, and the key, are kept.
void BM_ProtectedGetInt_FirstOfALaterRun(benchmark::State& state) {
  ProtectedStore prefs;
  for (auto _ : state) {
    state.PauseTiming();
    CProtectedPrefs::Configure();
    state.ResumeTiming();
    benchmark::DoNotOptimize(CProtectedPrefs::GetInt("coins", 10));
  }
}
BENCHMARK(BM_ProtectedGetInt_FirstOfALaterRun)->Unit(benchmark::kMicrosecond);

// The first read (nothing derived in the process), the floor and OpenSSL's PBKDF2 timed in the same
// iteration, in an order that turns each iteration, so that a busy machine slows all alike. The counter
// `ratio` is the target's figure (first read / floor, at most 1.1); `pkcs5_ratio` is OpenSSL's PBKDF2 /
// floor, what the first read cost before.
void BM_ProtectedGetInt_FirstOverFloor(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ProtectedStore prefs;
  double seconds[3] = {};
  int turn = 0;
  for (auto _ : state) {
    CProtectedPrefs::Configure();
    CProtectedPrefs::ForgetDerivedKeys();
    turn = (turn + 1) % 3;
    double taken[3] = {};
    for (int step = 0; step < 3; ++step) {
      int which = (step + turn) % 3;
      auto start = Clock::now();
      if (which == 0) {
        benchmark::DoNotOptimize(CProtectedPrefs::GetInt("coins", 10));
      } else if (which == 1) {
        auto derived = FloorPbkdf2(crypto::AsBytes(PASSWORD), SALT, 1000, 48);
        benchmark::DoNotOptimize(derived.data());
      } else {
        auto derived = OpenSslPbkdf2(crypto::AsBytes(PASSWORD), SALT, 1000, 48);
        benchmark::DoNotOptimize(derived.data());
      }
      taken[which] = std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.SetIterationTime(taken[0]);
    for (int i = 0; i < 3; ++i) seconds[i] += taken[i];
  }
  auto iterations = static_cast<double>(state.iterations());
  state.counters["floor_us"] = benchmark::Counter(seconds[1] * 1e6 / iterations);
  state.counters["pkcs5_us"] = benchmark::Counter(seconds[2] * 1e6 / iterations);
  state.counters["ratio"] = benchmark::Counter(seconds[0] / seconds[1]);
  state.counters["pkcs5_ratio"] = benchmark::Counter(seconds[2] / seconds[1]);
}
BENCHMARK(BM_ProtectedGetInt_FirstOverFloor)->Unit(benchmark::kMicrosecond)->UseManualTime();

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
    CProtectedPrefs::ForgetDerivedKeys();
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

// Whole level-5 matches of the greedy bot, as the sim plays them, counting the key derivations: the first
// match of the process derives each password's key (what every match did before the keys were kept for
// the process), the later ones none.
void BM_MatchKeyDerivations(benchmark::State& state) {
  eng::LogCapture quiet;
  CProtectedPrefs::ForgetDerivedKeys();
  std::uint64_t seed = 1;
  double first = 0;
  double later = 0;
  for (auto _ : state) {
    std::uint64_t before = crypto::Pbkdf2HmacSha1Count();
    eng::MemoryStore store;
    benchmark::DoNotOptimize(host::PlayMatch(host::LevelMatchSettings(5, seed++, 4, store)).report.checksum);
    auto derived = static_cast<double>(crypto::Pbkdf2HmacSha1Count() - before);
    (seed == 2 ? first : later) += derived;
  }
  state.counters["derivations_first_match"] = benchmark::Counter(first);
  state.counters["derivations_per_later_match"] =
      benchmark::Counter(state.iterations() > 1 ? later / static_cast<double>(state.iterations() - 1) : 0);
}
BENCHMARK(BM_MatchKeyDerivations)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
