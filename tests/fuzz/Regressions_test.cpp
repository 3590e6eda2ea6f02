// Every seed of every fuzz target and every input that ever made one fail, fed to the same check the
// fuzzer runs, without the fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/Checks.h"

namespace Brivel::fuzz {
namespace {

// ORB_CONTENT_DIR comes from the build as a string literal; the inputs lie in the "fuzz" folder
// beside the content folder, so the test does not depend on the working directory.
const std::filesystem::path kFuzzDir = std::filesystem::path(ORB_CONTENT_DIR) / ".." / "fuzz";

// One instance of the test per target. The name does double duty: it is the folder searched under
// "corpus" and "regressions", and the suffix of the test's name.
struct Target {
  const char* name;
  bool (*check)(const std::uint8_t*, std::size_t);
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failing
// parameter would be shown as the raw bytes of two pointers.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

std::vector<std::filesystem::path> Inputs(const std::string& target) {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"corpus", "regressions"}) {
    std::filesystem::path dir = kFuzzDir / folder / target;
    // Iterating a folder that does not exist would throw, and a target without past failures may
    // have no "regressions" folder.
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzRegressions : public testing::TestWithParam<Target> {};

TEST_P(FuzzRegressions, EverySeedAndPastFailureHolds) {
  std::vector<std::filesystem::path> files = Inputs(GetParam().name);
  // Without this, a misspelt target name or a missing folder would leave the loop nothing to do
  // and the test would pass.
  ASSERT_FALSE(files.empty()) << "no seeds for " << GetParam().name;
  for (const auto& file : files) {
    std::string bytes = Bytes(file);
    // EXPECT lets the remaining files run after a failure. The message is built after the check
    // has returned, so LastFailure() is asked about this file.
    EXPECT_TRUE(GetParam().check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        << file.filename().string() << ": " << LastFailure();
  }
}

// GoogleTest accepts only letters, digits and underscores in these name suffixes, and each must be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzRegressions,
                         testing::Values(Target{"level_loader", CheckLevelLoader}, Target{"ball_token", CheckBallToken},
                                         Target{"random_wave", CheckRandomWave},
                                         Target{"protected_store", CheckProtectedStore},
                                         Target{"game_params", CheckGameParams},
                                         Target{"match_record", CheckMatchRecord}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Brivel::fuzz
