#pragma once
// Preference keys shared by more than one class.
#include <string_view>

namespace Brivel {

struct PrefKeys {
  static constexpr std::string_view CURRENCY = "coins";
  // Reserved for a future change of the saved format; nothing reads or writes it yet.
  static constexpr std::string_view SAVE_VERSION_CODE = "save_version_code";
  static constexpr std::string_view CURRENT_LEVEL = "current_level";
};

}  // namespace Brivel
