/*
 * Keeps a list of step-counted goals, read from a JSON array of definitions, and stores each
 * goal's progress as its own JSON record in the protected prefs. Loading fills the list from the
 * definitions alone; UpdateData then lays the saved progress over it, so it has to run after a
 * load. Definitions and saved records pass through the same reader, which throws BadRecord on the
 * first bad member; the public loading and parsing methods catch that, log it and return an empty
 * result. Operations that change or save a goal by id throw when the id is not in the list.
 */
#include "progress/Achievements.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"

namespace Brivel {
namespace {

using json = nlohmann::json;

// A definition or record that cannot be read; the message says which member and what is wrong.
class BadRecord : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Member(std::string_view name) { return "member \"" + std::string(name) + "\""; }

// The byte position only: the text itself may be saved progress and stays out of the log.
json ParseJson(std::string_view text) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& error) {
    throw BadRecord("not valid JSON (error at byte " + std::to_string(error.byte) + ")");
  }
}

// The returned reference points into node, so node must outlive it.
const json& Require(const json& node, std::string_view name) {
  auto found = node.find(name);
  if (found == node.end()) throw BadRecord(Member(name) + " is missing");
  return *found;
}

std::string ReadText(const json& node, std::string_view name) {
  const json& value = Require(node, name);
  if (!value.is_string()) throw BadRecord(Member(name) + " is not a text");
  return value.get<std::string>();
}

// Only text is folded, so lower must already be in lower case. Lengths must match too: "TRUE"
// equals "true", but "true " does not.
bool EqualsNoCase(std::string_view text, std::string_view lower) {
  return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                    [](char c, char l) { return std::tolower(static_cast<unsigned char>(c)) == l; });
}

// Records hold "true" or "false"; hand-written definitions may use JSON booleans.
bool ReadBool(const json& node, std::string_view name) {
  const json& value = Require(node, name);
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (EqualsNoCase(text, "true")) return true;
    if (EqualsNoCase(text, "false")) return false;
  }
  throw BadRecord(Member(name) + " is not a bool (\"true\" or \"false\")");
}

// Accepts a JSON integer or a string that is wholly a decimal integer, since saved records hold
// numbers as text. "12" and "-3" are read; "12a", "+5", " 5", an empty string and the JSON number
// 3.0 give nullopt.
std::optional<int> IntOf(const json& value) {
  if (value.is_number_integer()) {
    // Tested before the signed conversion, which would turn 18446744073709551615 into -1 and let
    // it pass the range check below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT32_MAX) return std::nullopt;
    auto wide = value.get<std::int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
    return static_cast<int>(wide);
  }
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  int parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return parsed;
}

// The absent value stands in only for a missing member; one that is present but malformed still
// throws.
int ReadInt(const json& node, std::string_view name, std::optional<int> absent = std::nullopt) {
  if (absent && !node.contains(name)) return *absent;
  std::optional<int> value = IntOf(Require(node, name));
  if (!value) throw BadRecord(Member(name) + " is not a 32-bit integer");
  return *value;
}

// Reads one goal from a definition or a saved record. The two step counts may be left out, giving
// 0 of 1; the other members are required. Ranges are not checked here, so totalStep can be zero or
// negative, which Increasement has to allow for.
Achievement ReadGoal(const json& node) {
  if (!node.is_object()) throw BadRecord("not a JSON object");
  Achievement goal;
  goal.id = ReadText(node, "id");
  goal.description = ReadText(node, "description");
  goal.icon = ReadText(node, "icon");
  goal.isUnlocked = ReadBool(node, "isUnlocked");
  goal.type = ReadText(node, "type");
  goal.totalStep = ReadInt(node, "totalStep", 1);
  goal.currentStep = ReadInt(node, "currentStep", 0);
  goal.reward.type = ReadText(node, "reward_type");
  goal.reward.number = ReadInt(node, "reward_number");
  goal.reward.received = ReadBool(node, "isRewardReceived");
  return goal;
}

// One bad element rejects the whole array. The error gains the element's index, counted from 0, as
// in: element 2: member "icon" is missing.
std::vector<Achievement> ReadDefinitions(std::string_view text) {
  json root = ParseJson(text);
  if (!root.is_array()) throw BadRecord("not a JSON array");
  std::vector<Achievement> goals;
  for (std::size_t i = 0; i < root.size(); ++i) {
    try {
      goals.push_back(ReadGoal(root[i]));
    } catch (const BadRecord& error) {
      throw BadRecord("element " + std::to_string(i) + ": " + error.what());
    }
  }
  return goals;
}

// One JSON string, escaped (quote, backslash, control characters); invalid UTF-8 becomes U+FFFD.
std::string Quoted(std::string_view text) {
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string BoolText(bool value) { return value ? "true" : "false"; }

// An empty file gives an empty text, not nullopt, so Load reports it as invalid JSON instead of
// LoadFile reporting it as unreadable.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

std::optional<std::filesystem::path> FindTextResource(std::string_view path) {
  if (!eng::World::HasCurrent()) return std::nullopt;
  return eng::World::Current().FindAsset(path, ".json");
}

}  // namespace

// ---- extension points

void Achievements::ReceiveReward(std::string_view id) {
  Achievement& goal = achievements[static_cast<std::size_t>(IndexOrThrow("ReceiveReward", id))];
  // Marked before Reward and the callback run, so both see the reward as received. This changes
  // only the list; SaveAchievement is what writes the mark to the prefs.
  goal.reward.received = true;
  Reward(goal);
  if (onRewardReceived) onRewardReceived();
}

void Achievements::Reward(Achievement& achievement) { (void)achievement; }

// Replaces the list entirely or leaves it empty: the old goals go first, and the new ones are
// assigned only after every element has been read. Pointers from GetAchievement do not survive
// this call.
void Achievements::Load(std::string_view text) {
  achievements.clear();
  try {
    achievements = ReadDefinitions(text);
  } catch (const BadRecord& error) {
    eng::Log::Error(std::string("achievements: definitions not loaded: ") + error.what());
  }
}

std::string Achievements::BuildType(std::string_view type, std::string_view extra) {
  (void)type;
  (void)extra;
  return {};
}

// Check advances whatever goals this returns, looking them up again by id. With this body there
// are none, so Check changes nothing.
std::vector<Achievement> Achievements::GetMatchAchievement(std::string_view type) {
  (void)type;
  return {};
}

// ---- loading and saved progress

void Achievements::LoadFile(std::string_view path) {
  std::optional<std::filesystem::path> file = FindTextResource(path);
  std::optional<std::string> text = file ? ReadTextFile(*file) : std::nullopt;
  if (!text) {
    achievements.clear();
    eng::Log::Error("achievements: no readable text resource \"" + std::string(path) + "\"; the list is empty");
    return;
  }
  Load(*text);
}

void Achievements::UpdateData() {
  // Only progress is taken from the record; texts, totals and rewards stay as defined now. A
  // record saved at 4 of 10 becomes 4 of 20 if the definition now asks for 20. A goal with no
  // readable record keeps its defined values.
  for (Achievement& goal : achievements) {
    std::optional<Achievement> saved = GetAchievementFromPref(goal.id);
    if (!saved) continue;
    goal.isUnlocked = saved->isUnlocked;
    goal.reward.received = saved->reward.received;
    goal.currentStep = saved->currentStep;
  }
}

Achievement* Achievements::GetAchievement(std::string_view id) {
  int index = -1;
  return GetAchievement(id, index);
}

// Gives the first goal with this id, or null and an index of -1. The pointer leads into the list
// itself, so changes through it are real and it is valid only until the list is rebuilt.
Achievement* Achievements::GetAchievement(std::string_view id, int& index) {
  auto found =
      std::find_if(achievements.begin(), achievements.end(), [id](const Achievement& goal) { return goal.id == id; });
  index = found == achievements.end() ? -1 : static_cast<int>(found - achievements.begin());
  return found == achievements.end() ? nullptr : &*found;
}

std::optional<Achievement> Achievements::GetAchievementFromPref(std::string_view id) const {
  std::string key = PrefKey(id);
  // A goal never saved is an ordinary case and is not logged, unlike a record that fails to parse.
  if (!CProtectedPrefs::HasKey(key)) return std::nullopt;
  try {
    return ReadGoal(ParseJson(CProtectedPrefs::GetString(key)));
  } catch (const BadRecord& error) {
    eng::Log::Error("achievements: saved record \"" + key + "\" not read: " + error.what());
    return std::nullopt;
  }
}

std::optional<Achievement> Achievements::ParseAchievement(std::string_view text) {
  try {
    return ReadGoal(ParseJson(text));
  } catch (const BadRecord& error) {
    eng::Log::Error(std::string("achievements: record not read: ") + error.what());
    return std::nullopt;
  }
}

std::optional<Achievement> Achievements::ParseAchievement(const nlohmann::json& node) {
  try {
    return ReadGoal(node);
  } catch (const BadRecord& error) {
    eng::Log::Error(std::string("achievements: record not read: ") + error.what());
    return std::nullopt;
  }
}

// ---- progress

void Achievements::Increasement(std::string_view id, int step) {
  Achievement& goal = achievements[static_cast<std::size_t>(IndexOrThrow("Increasement", id))];
  // Added in 64 bits so that a large step cannot overflow before the clamp. With 8 of 10 done, a
  // step of 5 gives 13 and is held at 10, which completes the goal; a step of -20 is held at 0.
  // The inner max keeps the upper bound from falling below the lower one when totalStep is
  // negative, as clamp requires.
  std::int64_t advanced = std::int64_t{goal.currentStep} + step;
  goal.currentStep = static_cast<int>(std::clamp<std::int64_t>(advanced, 0, std::max(goal.totalStep, 0)));
  bool complete = goal.currentStep == goal.totalStep;
  // Only ever set here, so a later negative step lowers the count but does not lock the goal
  // again.
  if (complete) goal.isUnlocked = true;
  // Saved as it stands now, even if the callback changes the list.
  Achievement advancedGoal = goal;
  if (complete && onAchievementComplete) onAchievementComplete();
  SaveAchievement(advancedGoal);
}

void Achievements::Check(std::string_view type, int step, std::string_view extra) {
  // The matches are copies, so their ids stay valid even if a completion callback changes the
  // list. An id that is no longer in the list makes Increasement throw.
  for (const Achievement& goal : GetMatchAchievement(BuildType(type, extra))) Increasement(goal.id, step);
}

// Copies the first goals, in list order, whose reward has not been received, completed or not. A
// maxShown of zero or below gives an empty list.
std::vector<Achievement> Achievements::GetAchievementsToShow() const {
  std::vector<Achievement> shown;
  for (const Achievement& goal : achievements) {
    if (static_cast<std::int64_t>(shown.size()) >= maxShown) break;
    if (!goal.reward.received) shown.push_back(goal);
  }
  return shown;
}

// ---- saving

void Achievements::SaveAchievement(const Achievement& achievement) {
  CProtectedPrefs::SetString(PrefKey(achievement.id), ToRecord(achievement));
  CProtectedPrefs::Save();
}

void Achievements::SaveAchievement(std::string_view id) {
  SaveAchievement(achievements[static_cast<std::size_t>(IndexOrThrow("SaveAchievement", id))]);
}

void Achievements::SaveAllAchievements() {
  for (const Achievement& goal : achievements) SaveAchievement(goal);
}

// Writes each value as a JSON string, numbers and bools included, such as "currentStep": "4".
// ReadBool and IntOf accept that form, so ReadGoal can read the record back; a member renamed here
// must be renamed there too.
std::string Achievements::ToRecord(const Achievement& achievement) {
  const std::pair<const char*, std::string> members[] = {
      {"id", achievement.id},
      {"description", achievement.description},
      {"icon", achievement.icon},
      {"isUnlocked", BoolText(achievement.isUnlocked)},
      {"type", achievement.type},
      {"currentStep", std::to_string(achievement.currentStep)},
      {"totalStep", std::to_string(achievement.totalStep)},
      {"reward_type", achievement.reward.type},
      {"reward_number", std::to_string(achievement.reward.number)},
      {"isRewardReceived", BoolText(achievement.reward.received)},
  };
  std::string record = "{";
  for (const auto& [name, value] : members) {
    // The record holds just the opening brace before the first member, so a size above 1 means a
    // separator is due.
    if (record.size() > 1) record += ", ";
    record += Quoted(name) + ": " + Quoted(value);
  }
  return record + "}";
}

std::string Achievements::PrefKey(std::string_view id) { return PrefKeys::Achievement(id); }

// For operations that cannot go on without the goal; GetAchievement is the lookup that reports a
// missing id without throwing. The operation's name goes into the message to show which call
// failed.
int Achievements::IndexOrThrow(std::string_view operation, std::string_view id) const {
  auto found =
      std::find_if(achievements.begin(), achievements.end(), [id](const Achievement& goal) { return goal.id == id; });
  if (found == achievements.end())
    throw std::invalid_argument("Achievements::" + std::string(operation) + ": no achievement with id \"" +
                                std::string(id) + "\" in the list");
  return static_cast<int>(found - achievements.begin());
}

}  // namespace Brivel
