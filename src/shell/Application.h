#pragma once
// What the game asks of the application around it: the frame rate it wants, keeping the screen on,
// the device it runs on, and quitting. A backend reads the requests and installs the quit handler;
// headless, quitting is only logged.
#include <functional>
#include <string>

namespace Brivel {

// Addresses the game opens and the device facts it reads: settings, never built into the rules.
struct ShellSettings {
  std::string moreGamesAddress = "https://store.example/orbchain-more";
  std::string moreGamesSamsungAddress = "https://galaxy-store.example/orbchain-more";
  std::string rateAddress = "https://store.example/orbchain";
  std::string deviceModel = "desktop";
};

class Application {
 public:
  Application() = delete;

  static inline int targetFrameRate = -1;  // -1: the backend's own pace
  static inline bool neverSleep = false;

  static void SetQuitHandler(std::function<void()> handler);
  static void Quit();
  static int quitRequests();

  static const ShellSettings& Settings();
  static void SetSettings(ShellSettings settings);
};

}  // namespace Brivel
