#pragma once
// Types used by the saved-progress part of CUtils: the social page's settings and the wall clock.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Brivel {

// Where the game's social page is: its app link when the network's app is on the device, else the web
// address; each address is the prefix followed by the page id. Configuration, never built in.
struct SocialPageSettings {
  std::string pageId = "orbchain";
  std::string appAddress = "https://social.example/app/page/";
  std::string webAddress = "https://social.example/";
  // Either of these packages on the device means the app is installed.
  std::array<std::string, 2> appPackages = {"example.social.app", "example.social.lite"};
  // The packages the device reports as installed. The desktop and the simulator have none; a phone
  // backend or a test fills it.
  std::vector<std::string> installedPackages;
};

// Seconds since 1970-01-01 00:00 of the local date and time, with fraction.
using WallClock = std::function<double()>;

}  // namespace Brivel
