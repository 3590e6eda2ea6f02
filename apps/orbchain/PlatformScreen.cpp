/*
 * Shows a panel for choosing a match's parameters and seed, starting it and reading the newest
 * ledger lines. Build creates the widgets once and leaves the panel hidden; Update then decides on
 * each call whether it shows. Refresh rewrites the texts from the fields, the last result and the
 * ledger file, and runs after a button changes a value or tries a start, when the panel opens, on
 * a new report and when a verifier run finishes. Verdicts come from the background verification
 * and are matched to ledger entries by hash.
 */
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

// What the verifier said of a line, in a word; a line it cannot be asked about is not verified.
std::string Verdict(const eng::LedgerEntry& entry, const VerifiedLines& verified) {
  if (!verified.available || !entry.link || !entry.evidence) return "not verified";
  if (!entry.link->intact) return "not verified";
  auto said = verified.said.find(entry.link->hash);
  // A missing hash means "checking" while a run is under way or before the first has finished.
  // After that, it means the verifier gave no answer for this line.
  if (said == verified.said.end()) return verified.running || verified.runs == 0 ? "checking" : "not verified";
  if (said->second == "verified") return "verified";
  // Only the prefix counts, so "mismatch: score" shows as "mismatch" and its reason is left out.
  return said->second.rfind("mismatch", 0) == 0 ? "mismatch" : "not verified";
}

std::string LedgerLine(const eng::LedgerEntry& entry, const VerifiedLines& verified) {
  // A parameter the entry does not hold shows as "?".
  auto param = [&](const char* name) {
    auto found = entry.match.gameParams.find(name);
    return found == entry.match.gameParams.end() ? std::string("?") : found->second;
  };
  // The time of day: the date would leave no room for the verdict.
  std::string time = entry.time.size() > 11 ? entry.time.substr(11) : entry.time;
  // Gives, for example, "12:34:56  levels 3-7  score 1200  verified".
  return time + "  levels " + param("minLevel") + "-" + param("maxLevel") + "  score " + std::to_string(entry.score) +
         "  " + Verdict(entry, verified);
}

}  // namespace

// Levels are counted by looking for Level_2, Level_3 and so on until one is not found. With assets
// up to Level_12 levelCount ends at 12; a gap in the numbers ends the count there.
PlatformScreen& PlatformScreen::Build(eng::World& world, eng::LocalPlatform& platform, std::filesystem::path ledger,
                                      std::filesystem::path verifier) {
  eng::SceneObject& canvas = content::AddCanvas(world, "LocalPlatform", kScreenOrder);
  world.DontDestroyOnLoad(canvas);
  auto& screen = canvas.AddComponent<PlatformScreen>();
  screen.platform_ = &platform;
  screen.ledger_ = std::move(ledger);
  // The path was moved into ledger_ above, so the verification must copy it from that field, not
  // from the emptied parameter. Without a verifier verification_ stays null, which Refresh treats
  // as not available.
  if (!verifier.empty())
    screen.verification_ = std::make_unique<LedgerVerification>(std::move(verifier), screen.ledger_);
  while (world.FindAsset("Level_" + std::to_string(screen.levelCount + 1), ".json")) ++screen.levelCount;

  eng::SceneObject& panel = content::ui::Fill(world, "PlatformPanel", canvas);
  content::ui::Image(panel, "", eng::Color::Rgb(0x14182A), true);
  screen.panel_ = &panel;
  TextRow(world, panel, "Title", -70, 60, 34, true).text = "Local tournament";
  TextRow(world, panel, "Note", -118, 40, 20).text = "A local stand-in for the tournament platform";

  // Button callbacks hold this reference and test it before acting, so a press does nothing once
  // it no longer refers to a screen.
  eng::Ref<PlatformScreen> self(&screen);
  auto button = [&](const std::string& name, eng::Vec2 at, eng::Vec2 size, const char* caption, auto action) {
    content::ui::Button(world, name, panel, {0.5f, 1}, size, at, caption, [self, action] {
      if (self) action(*self);
    });
  };
  // One row per parameter: its value on the left, its buttons on the right.
  auto row = [&](const char* name, float y, auto less, auto more) -> eng::UiText& {
    eng::SceneObject& label = content::ui::Rect(world, name, panel, {0.5f, 1}, {260, 56}, {-90, y});
    eng::UiText& text = content::ui::Label(label, "", 28);
    text.alignment = eng::TextAlignment::Left;
    button(std::string(name) + "Less", {100, y}, {76, 56}, "-", less);
    button(std::string(name) + "More", {190, y}, {76, 56}, "+", more);
    return text;
  };
  // The buttons pass on values one step off without checking them; Change brings them back into
  // range.
  screen.minText_ = &row(
      "MinLevel", -190, [](PlatformScreen& s) { s.Change(s.minLevel - 1, s.maxLevel, s.boosters); },
      [](PlatformScreen& s) { s.Change(s.minLevel + 1, s.maxLevel, s.boosters); });
  screen.maxText_ = &row(
      "MaxLevel", -260, [](PlatformScreen& s) { s.Change(s.minLevel, s.maxLevel - 1, s.boosters); },
      [](PlatformScreen& s) { s.Change(s.minLevel, s.maxLevel + 1, s.boosters); });
  screen.boostersText_ = &row(
      "Boosters", -330, [](PlatformScreen& s) { s.Change(s.minLevel, s.maxLevel, s.boosters - 1); },
      [](PlatformScreen& s) { s.Change(s.minLevel, s.maxLevel, s.boosters + 1); });
  screen.seedText_ = &row(
      "Seed", -400, [](PlatformScreen& s) { s.ChangeSeed(-1); }, [](PlatformScreen& s) { s.ChangeSeed(1); });
  button("Start", {0, -500}, {320, 80}, "Start match", [](PlatformScreen& s) { s.StartMatch(); });
  button("Close", {0, -590}, {320, 64}, "Close", [](PlatformScreen& s) { s.Close(); });
  screen.status_ = &TextRow(world, panel, "Status", -675, 70, 24, true);
  TextRow(world, panel, "LedgerTitle", -735, 40, 22, true).text = "Ledger (latest first)";
  screen.ledgerText_ = &TextRow(world, panel, "Ledger", -815, 130, 17);
  // Hidden to agree with shown_, which starts false; the first Update that wants the panel then
  // sees a change and activates it.
  panel.SetActive(false);
  return screen;
}

// The lower level is settled first because it bounds the upper one. From levels 4-4 of 10, raising
// the minimum gives 5-5, while lowering the maximum to 3 is clamped back to 4. Since levelCount
// starts at 1 and only grows in Build, both clamps get a valid range.
void PlatformScreen::Change(int min, int max, int boosterCount) {
  minLevel = std::clamp(min, 1, levelCount);
  maxLevel = std::clamp(max, minLevel, levelCount);
  boosters = std::clamp(boosterCount, 0, 99);
  Refresh();
}

void PlatformScreen::ChangeSeed(int step) {
  // Widening to 64 bits with the sign makes -1 the largest unsigned value, so adding it subtracts
  // one modulo 2^64: 5 becomes 4, and 0 wraps to 18446744073709551615.
  seed += static_cast<std::uint64_t>(static_cast<std::int64_t>(step));
  Refresh();
}

void PlatformScreen::Update() {
  bool wanted = platform_->IsLaunched() && !platform_->CurrentMatch();
  std::uint64_t results = platform_->Reports();  // a new report, however many draws it took
  // Acts on opening, on closing, and on a new report while open. Each opening or report also asks
  // for a new verification, since the ledger may have grown.
  if (wanted != shown_ || (wanted && results != shownResults_)) {
    shown_ = wanted;
    shownResults_ = results;
    if (panel_) panel_->SetActive(wanted);
    if (wanted && verification_) verification_->Request();
    if (wanted) Refresh();
  }
  // shownRuns_ is left alone while hidden, so a run that finishes meanwhile still causes a refresh
  // once the panel shows.
  if (!wanted) return;
  // The verifier's answer arrives while the screen shows.
  std::uint64_t runs = verification_ ? verification_->Runs() : 0;
  if (runs != shownRuns_) {
    shownRuns_ = runs;
    Refresh();
  }
}

void PlatformScreen::StartMatch() {
  // Cleared first, so an earlier refusal does not hide the last result after a successful start.
  error_.clear();
  try {
    std::map<std::string, std::string> gameParams = {{"minLevel", std::to_string(minLevel)},
                                                     {"maxLevel", std::to_string(maxLevel)},
                                                     {"boosters", std::to_string(boosters)}};
    if (starter)
      starter(std::move(gameParams), seed);
    else
      platform_->StartMatch(std::move(gameParams), seed);
    // A refusal throws past this line, so the same seed is kept for the next try.
    ++seed;  // the next match meets other balls unless the player picks this seed again
  } catch (const Brivel::MatchParameterError& refused) {
    error_ = std::string("Refused: ") + refused.what();
  } catch (const eng::TournamentError& refused) {
    error_ = std::string("Refused: ") + refused.what();
  }
  Refresh();
}

// Leaves the panel to Update, which hides it once the platform is no longer launched.
void PlatformScreen::Close() {
  if (platform_->IsLaunched()) platform_->Exit();
}

void PlatformScreen::Refresh() {
  if (minText_) minText_->text = "Lowest level " + std::to_string(minLevel);
  if (maxText_) maxText_->text = "Highest level " + std::to_string(maxLevel);
  if (boostersText_) boostersText_->text = "Boosters " + std::to_string(boosters);
  if (seedText_) seedText_->text = "Seed " + std::to_string(seed);
  if (status_) {
    // A refusal takes precedence over the last match's score until the next start attempt.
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
    // The ledger is read again on each refresh, which is why Update refreshes on changes and not
    // on each call.
    eng::LedgerContents contents = eng::ReadLedger(ledger_);
    VerifiedLines verified = verification_ ? verification_->Latest() : VerifiedLines{.available = false};
    // With 8 entries from is 3, and the loop visits 7, 6, 5, 4 and 3. The test compares before
    // decrementing, so an empty ledger never uses the wrapped unsigned index.
    std::size_t from = contents.entries.size() > kLedgerLines ? contents.entries.size() - kLedgerLines : 0;
    for (std::size_t i = contents.entries.size(); i-- > from;)
      lines += (lines.empty() ? "" : "\n") + LedgerLine(contents.entries[i], verified);
    // A line that is not a ledger line is not dropped without a word.
    if (!contents.problems.empty())
      lines += (lines.empty() ? "" : "\n") + std::to_string(contents.problems.size()) +
               " line(s) not readable: not verified";
    if (!verified.failure.empty()) lines += (lines.empty() ? "" : "\n") + ("cannot verify: " + verified.failure);
    if (lines.empty()) lines = "(no scores yet)";
  } catch (const std::exception& error) {
    // A failed read replaces the whole list with its message, and the rest of the screen keeps
    // working.
    lines = error.what();
  }
  ledgerText_->text = lines;
}

}  // namespace desktop
