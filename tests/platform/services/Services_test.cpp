#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/SystemBrowser.h"
#include "platform/services/Vibrator.h"

namespace {
using Lines = std::vector<std::string>;

Lines Logged(const eng::LogCapture& log) {
  Lines lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  return lines;
}

TEST(Services, StandInsLogAndKeepWhatTheyAreAsked) {
  eng::LogCapture log;
  eng::LoggingAnalytics analytics;
  std::vector<eng::DependencyStatus> answers;
  analytics.CheckDependencies([&](eng::DependencyStatus status) { answers.push_back(status); });
  analytics.SetCollectionEnabled(true);
  eng::LoggingVibrator vibrator;
  vibrator.Vibrate(20);
  eng::LoggingSystemBrowser browser;
  EXPECT_TRUE(browser.OpenUrl("https://example.org/more?x=1"));

  EXPECT_EQ(answers, std::vector<eng::DependencyStatus>{eng::DependencyStatus::Available});
  EXPECT_EQ(analytics.Requests(), (Lines{"analytics: dependency check: available", "analytics: data collection on"}));
  EXPECT_EQ(vibrator.Requests(), Lines{"vibrator: vibrate 20 ms"});
  EXPECT_EQ(browser.Requests(), Lines{"browser: open https://example.org/more?x=1"});
  EXPECT_EQ(Logged(log), (Lines{"analytics: dependency check: available", "analytics: data collection on",
                                "vibrator: vibrate 20 ms", "browser: open https://example.org/more?x=1"}));
}

TEST(SystemBrowser, OpensOnlyWebAddresses) {
  struct Case {
    std::string url;
    bool opens;
  };
  // The scheme matches in any letter case and needs something after it; spaces, line breaks and
  // NUL bytes refuse the whole address. The explicit length 22 covers the 20 characters up to the
  // slash, the NUL and the x, which a plain literal would cut off at the NUL.
  const Case cases[] = {
      {"http://example.org", true},
      {"HTTPS://example.org/a#b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nbrowser: open https://forged", false},
      {std::string("https://example.org/\0x", 22), false},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    eng::LoggingSystemBrowser browser;
    EXPECT_EQ(browser.OpenUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(browser.Requests().size(), c.opens ? 1u : 0u) << c.url;
    EXPECT_EQ(log.Contains("refused to open"), !c.opens) << c.url;
  }
}

TEST(SystemBrowser, RefusalCannotForgeLogLines) {
  eng::LogCapture log;
  eng::LoggingSystemBrowser browser;
  browser.OpenUrl("x\nbrowser: open https://forged");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);
  // The line break is written out as the four characters \x0a, so the refusal stays a single log
  // line.
  EXPECT_TRUE(log.Contains("x\\x0abrowser"));
}

TEST(Services, InstanceIsTheOneSetElseTheStandIn) {
  eng::LoggingVibrator mine;
  eng::Vibrator& standIn = eng::Vibrator::Instance();
  EXPECT_NE(dynamic_cast<eng::LoggingVibrator*>(&standIn), nullptr);
  eng::Vibrator::SetInstance(&mine);
  eng::Vibrator::Instance().Vibrate(5);
  eng::Vibrator::SetInstance(nullptr);
  EXPECT_EQ(&eng::Vibrator::Instance(), &standIn);
  EXPECT_EQ(mine.Requests(), Lines{"vibrator: vibrate 5 ms"});
}

}  // namespace
