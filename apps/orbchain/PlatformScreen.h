#pragma once
// The local platform's own screen, standing in for the hosting tournament platform's: shown while the
// platform is open and no match runs. The player picks the match's parameters and seed and starts it;
// the screen shows the last reported score and the latest lines of the ledger, each with whether
// orbchain-verify, run in the background after each match, found it verified.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "orbchain/LedgerVerification.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/tournament/LocalPlatform.h"

namespace desktop {

class PlatformScreen : public eng::Component {
 public:
  // Builds the screen as a keep-alive canvas over every scene.
  // `verifier` is the orbchain-verify program that checks the ledger's lines; empty where none can run
  // (the browser), and then every line shows as not verified.
  static PlatformScreen& Build(eng::World& world, eng::LocalPlatform& platform, std::filesystem::path ledger,
                               std::filesystem::path verifier = VerifierBesideThisProgram());

  void Update() override;
  // Starts a match with the chosen parameters; a refused parameter shows its message and starts nothing.
  void StartMatch();
  void Close();
  void Change(int minLevel, int maxLevel, int boosters);
  void ChangeSeed(int step);

  // How the Start button starts a match: the platform's StartMatch unless a host enters its matches its own
  // way; it throws what StartMatch throws for a refused match.
  std::function<void(std::map<std::string, std::string> gameParams, std::uint64_t seed)> starter;

  int minLevel = 1, maxLevel = 1, boosters = 4;
  std::uint64_t seed = 1;
  int levelCount = 1;

 private:
  void Refresh();

  eng::LocalPlatform* platform_ = nullptr;
  std::filesystem::path ledger_;
  eng::Ref<eng::SceneObject> panel_;
  eng::Ref<eng::UiText> minText_, maxText_, boostersText_, seedText_, status_, ledgerText_;
  std::string error_;
  bool shown_ = false;
  std::uint64_t shownResults_ = ~0ull;
  std::unique_ptr<LedgerVerification> verification_;
  std::uint64_t shownRuns_ = 0;
};

}  // namespace desktop
