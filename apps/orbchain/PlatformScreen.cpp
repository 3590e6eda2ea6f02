#include "orbchain/PlatformScreen.h"

#include <algorithm>
#include <exception>

#include "content/templates/ShellTemplates.h"
#include "content/templates/UiBuild.h"
#include "match/MatchEntry.h"
#include "platform/tournament/Ledger.h"

namespace desktop {
namespace {

constexpr int kScreenOrder = 100;  // above every scene's canvases
constexpr int kLedgerLines = 5;

eng::UiText& TextRow(eng::World& world, eng::SceneObject& panel, const std::string& name, float y, float height,
                     float size, bool bold = false) {
  eng::SceneObject& row = content::ui::Rect(world, name, panel, {0.5f, 1}, {440, height}, {0, y});
  return content::ui::Label(row, "", size, bold);
}

std::string LedgerLine(const eng::LedgerEntry& entry) {
  auto param = [&](const char* name) {
    auto found = entry.match.gameParams.find(name);
    return found == entry.match.gameParams.end() ? std::string("?") : found->second;
  };
  return entry.time + "  levels " + param("minLevel") + "-" + param("maxLevel") + "  score " +
         std::to_string(entry.score);
}

}  // namespace

PlatformScreen& PlatformScreen::Build(eng::World& world, eng::LocalPlatform& platform, std::filesystem::path ledger) {
  eng::SceneObject& canvas = content::AddCanvas(world, "LocalPlatform", kScreenOrder);
  world.DontDestroyOnLoad(canvas);
  auto& screen = canvas.AddComponent<PlatformScreen>();
  screen.platform_ = &platform;
  screen.ledger_ = std::move(ledger);
  while (world.FindAsset("Level_" + std::to_string(screen.levelCount + 1), ".json")) ++screen.levelCount;

  eng::SceneObject& panel = content::ui::Fill(world, "Panel", canvas);
  content::ui::Image(panel, "", eng::Color::Rgb(0x14182A), true);
  screen.panel_ = &panel;
  TextRow(world, panel, "Title", -70, 60, 34, true).text = "Local tournament";
  TextRow(world, panel, "Note", -120, 40, 20).text = "A local stand-in for the tournament platform";
  screen.parameters_ = &TextRow(world, panel, "Parameters", -200, 110, 26);

  eng::Ref<PlatformScreen> self(&screen);
  auto button = [&](const char* name, eng::Vec2 at, eng::Vec2 size, const char* caption, auto action) {
    content::ui::Button(world, name, panel, {0.5f, 1}, size, at, caption, [self, action] {
      if (self) action(*self);
    });
  };
  float row = -300;
  button("MinLess", {-150, row}, {110, 56}, "min -", [](PlatformScreen& s) { s.Change(s.minLevel - 1, s.maxLevel, s.boosters); });
  button("MinMore", {-30, row}, {110, 56}, "min +", [](PlatformScreen& s) { s.Change(s.minLevel + 1, s.maxLevel, s.boosters); });
  button("MaxLess", {90, row}, {110, 56}, "max -", [](PlatformScreen& s) { s.Change(s.minLevel, s.maxLevel - 1, s.boosters); });
  button("MaxMore", {210, row}, {110, 56}, "max +", [](PlatformScreen& s) { s.Change(s.minLevel, s.maxLevel + 1, s.boosters); });
  row -= 70;
  button("BoostersLess", {-150, row}, {110, 56}, "boost -", [](PlatformScreen& s) { s.Change(s.minLevel, s.maxLevel, s.boosters - 1); });
  button("BoostersMore", {-30, row}, {110, 56}, "boost +", [](PlatformScreen& s) { s.Change(s.minLevel, s.maxLevel, s.boosters + 1); });
  button("NextSeed", {150, row}, {230, 56}, "next seed", [](PlatformScreen& s) { ++s.seed; s.Refresh(); });
  button("Start", {0, row - 100}, {320, 80}, "Start match", [](PlatformScreen& s) { s.StartMatch(); });
  button("Close", {0, row - 190}, {320, 64}, "Close", [](PlatformScreen& s) { s.Close(); });
  screen.status_ = &TextRow(world, panel, "Status", row - 280, 90, 24, true);
  TextRow(world, panel, "LedgerTitle", row - 350, 40, 22, true).text = "Ledger";
  screen.ledgerText_ = &TextRow(world, panel, "Ledger", row - 470, 200, 17);
  panel.SetActive(false);
  return screen;
}

void PlatformScreen::Change(int min, int max, int boosterCount) {
  minLevel = std::clamp(min, 1, levelCount);
  maxLevel = std::clamp(max, minLevel, levelCount);
  boosters = std::clamp(boosterCount, 0, 99);
  Refresh();
}

void PlatformScreen::Update() {
  bool wanted = platform_->IsLaunched() && !platform_->CurrentMatch();
  std::uint64_t results = platform_->LastResult() ? platform_->LastResult()->draws + 1 : 0;
  if (wanted != shown_ || (wanted && results != shownResults_)) {
    shown_ = wanted;
    shownResults_ = results;
    if (panel_) panel_->SetActive(wanted);
    if (wanted) Refresh();
  }
}

void PlatformScreen::StartMatch() {
  error_.clear();
  try {
    platform_->StartMatch({{"minLevel", std::to_string(minLevel)},
                           {"maxLevel", std::to_string(maxLevel)},
                           {"boosters", std::to_string(boosters)}},
                          seed);
    ++seed;  // the next match meets other balls unless the player picks this seed again
  } catch (const Brivel::MatchParameterError& refused) {
    error_ = std::string("Refused: ") + refused.what();
  } catch (const eng::TournamentError& refused) {
    error_ = std::string("Refused: ") + refused.what();
  }
  Refresh();
}

void PlatformScreen::Close() {
  if (platform_->IsLaunched()) platform_->Exit();
}

void PlatformScreen::Refresh() {
  if (parameters_)
    parameters_->text = "Levels " + std::to_string(minLevel) + " to " + std::to_string(maxLevel) + "\nBoosters " +
                        std::to_string(boosters) + "\nSeed " + std::to_string(seed);
  if (status_) {
    if (!error_.empty())
      status_->text = error_;
    else if (const auto& last = platform_->LastResult())
      status_->text = "Last match " + last->match.matchId + "\nscore " + std::to_string(last->score);
    else
      status_->text = "No match played yet";
  }
  if (!ledgerText_) return;
  std::string lines;
  try {
    eng::LedgerContents contents = eng::ReadLedger(ledger_);
    std::size_t from = contents.entries.size() > kLedgerLines ? contents.entries.size() - kLedgerLines : 0;
    for (std::size_t i = contents.entries.size(); i-- > from;) lines += LedgerLine(contents.entries[i]) + "\n";
    if (contents.entries.empty()) lines = "(no scores yet)";
  } catch (const std::exception& error) {
    lines = error.what();
  }
  ledgerText_->text = lines;
}

}  // namespace desktop
