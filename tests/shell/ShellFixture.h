#pragma once
// The whole game headless: the shipped levels and content, a memory store, the local tournament
// platform and logging stand-ins for analytics and the browser. Clicks go through the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "content/scenes/GameContent.h"
#include "host/Installation.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/services/Analytics.h"
#include "platform/services/SystemBrowser.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/LocalPlatform.h"
#include "progress/CProtectedPrefs.h"

namespace Brivel::fixture {

class ShellGameTest : public ::testing::Test {
 public:
  static constexpr int kEmptyScene = 99;

  ShellGameTest() {
    content::RegisterGameContent(world(), {.levelFolder = std::filesystem::path(ORB_CONTENT_DIR) / "levels"});
    world().RegisterScene(kEmptyScene, "Empty", [](eng::World&) {});
  }
  ~ShellGameTest() override {
    world().LoadScene(kEmptyScene);
    driver.Step();
    eng::Log::SetEnabled(true);
    eng::Time::SetTimeScale(1);
  }

  eng::World& world() { return driver.world(); }

  // The active button of that name, or null.
  eng::UiButton* FindButton(std::string_view name) {
    for (eng::UiButton* button : world().FindObjectsOfType<eng::UiButton>())
      if (button->gameObject().name() == name) return button;
    return nullptr;
  }

  // Taps the middle of the named button and steps until the release has been seen.
  void Click(std::string_view name) {
    eng::UiButton* button = FindButton(name);
    ASSERT_NE(button, nullptr) << "no active button " << name;
    auto* rect = button->GetComponent<eng::UiRect>();
    ASSERT_NE(rect, nullptr);
    driver.Tap(rect->screenRect().center());
    driver.Step(2);
  }

  eng::MemoryStore store;
  eng::LocalPlatform platform{eng::LocalPlatformSettings{.writeLedger = false}};
  eng::LoggingAnalytics analytics;
  eng::LoggingSystemBrowser browser;
  host::Installation installation{
      {.store = &store, .platform = &platform, .analytics = &analytics, .browser = &browser}};
  eng::HeadlessDriver driver;
};

}  // namespace Brivel::fixture
