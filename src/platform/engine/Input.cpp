#include "platform/engine/Input.h"

#include <algorithm>
#include <string>
#include <utility>

namespace eng {
namespace {

using KeyEntry = std::pair<Key, std::string>;

std::vector<KeyEntry> BuildKeyTable() {
  std::vector<KeyEntry> table = {{Key::Backspace, "Backspace"}, {Key::Tab, "Tab"},
                                 {Key::Return, "Return"},       {Key::Escape, "Escape"},
                                 {Key::Space, "Space"},         {Key::UpArrow, "UpArrow"},
                                 {Key::DownArrow, "DownArrow"}, {Key::RightArrow, "RightArrow"},
                                 {Key::LeftArrow, "LeftArrow"}};
  auto offset = [](Key first, int i) { return static_cast<Key>(static_cast<int>(first) + i); };
  for (int i = 0; i < 10; ++i) table.emplace_back(offset(Key::Alpha0, i), "Alpha" + std::to_string(i));
  for (int i = 0; i < 26; ++i) table.emplace_back(offset(Key::A, i), std::string(1, static_cast<char>('A' + i)));
  for (int i = 0; i < 12; ++i) table.emplace_back(offset(Key::F1, i), "F" + std::to_string(i + 1));
  return table;
}

const std::vector<KeyEntry>& KeyTable() {
  static const std::vector<KeyEntry> table = BuildKeyTable();
  return table;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& [key, keyName] : KeyTable())
    if (keyName == name) return key;
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  for (const auto& [candidate, keyName] : KeyTable())
    if (candidate == key) return keyName;
  return "None";
}

void Input::PointerDown(Vec2 position) {
  next_.pointerHeld = true;
  next_.pointerPosition = position;
  releaseAfterNextFrame_ = false;
}

void Input::PointerUp(Vec2 position) {
  next_.pointerPosition = position;
  // A press no frame has seen yet is kept for one frame so that it is not lost.
  if (next_.pointerHeld && !current_.pointerHeld)
    releaseAfterNextFrame_ = true;
  else
    next_.pointerHeld = false;
}

void Input::PressKey(Key key) {
  if (key == Key::Escape) next_.backKey = true;
  if (std::find(next_.keysDown.begin(), next_.keysDown.end(), key) == next_.keysDown.end())
    next_.keysDown.push_back(key);
}

void Input::BeginFrame() {
  previousHeld_ = current_.pointerHeld;
  previousPosition_ = current_.pointerPosition;
  current_ = next_;  // reuses the key list's capacity: no allocation in a steady frame
  // The back key and Escape are one key, however it was fed.
  if (current_.backKey != keyDown(Key::Escape)) {
    if (current_.backKey)
      current_.keysDown.push_back(Key::Escape);
    else
      current_.backKey = true;
  }
  // Key presses are events: each is seen by one frame only; the pointer's state persists.
  next_.backKey = false;
  next_.keysDown.clear();
  if (releaseAfterNextFrame_) {
    next_.pointerHeld = false;
    releaseAfterNextFrame_ = false;
  }
}

bool Input::keyDown(Key key) const {
  return std::find(current_.keysDown.begin(), current_.keysDown.end(), key) != current_.keysDown.end();
}

}  // namespace eng
