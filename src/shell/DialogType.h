#pragma once
// The dialog kinds (each value is also its template's index) and the modes of showing one.
#include <cstdint>

namespace Brivel {

enum class DialogType : std::int32_t {
  QuitGame = 0,
  Pause = 1,
  Settings = 2,
  YesNo = 3,
  Ok = 4,
  Shop = 5,
  InviteFriends = 6,
  PromoteQuit = 7,
  Complete = 8,
  Rate = 9,
};

enum class DialogShow : std::int32_t {
  DONT_SHOW_IF_OTHERS_SHOWING = 0,
  REPLACE_ALL = 1,
  REPLACE_CURRENT = 2,
  INACTIVE_CURRENT = 3,
  OVER_CURRENT = 4,
  SHOW_INACTIVE = 5,
};

}  // namespace Brivel
