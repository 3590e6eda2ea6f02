// The toast queue: one message at a time, the two-second drop rule in game time, showing and hiding
// on real time.
#include "shell/Toast.h"

#include <gtest/gtest.h>

#include "shell/Texts.h"
#include "tests/shell/ShellFixture.h"

namespace Brivel {
namespace {

class ToastTest : public fixture::ShellGameTest {
 public:
  void SetUp() override { driver.LoadScene(content::kHomeScene); }
  Toast& toast() { return *Toast::instance; }
  std::string Shown() { return toast().isShowing ? GetText(*toast().messageTransform) : ""; }
};

TEST_F(ToastTest, ThreeInOneFrameShowOneAfterTheOtherAndTheLateOneIsDropped) {
  Toast::ShowMessage("one", 1);
  Toast::ShowMessage("two", 1);
  Toast::ShowMessage("three", 1);
  EXPECT_EQ(Shown(), "one");
  EXPECT_TRUE(toast().backgroundTransform->gameObject().activeSelf());
  driver.StepSeconds(1.7f);
  EXPECT_FALSE(toast().GetComponent<eng::Animator>()->GetBool("show"));  // hiding, still in front
  EXPECT_EQ(Shown(), "one");
  driver.StepSeconds(0.1f);
  EXPECT_EQ(Shown(), "two");  // 1.75 s after its request, within its 2 s
  driver.StepSeconds(1.8f);
  EXPECT_EQ(Shown(), "");  // "three" waited 3.5 s: dropped
  EXPECT_TRUE(toast().queue.empty());
  EXPECT_FALSE(toast().backgroundTransform->gameObject().activeSelf());
}

TEST_F(ToastTest, ShowsAndHidesWhileTheGameIsHeldStillAndFitsItsPanel) {
  eng::Time::SetTimeScale(0);
  Toast::ShowMessage("Succesful", 2);
  driver.Step();
  auto* animator = toast().GetComponent<eng::Animator>();
  EXPECT_TRUE(animator->GetBool("show"));
  float width = toast().backgroundTransform->sizeDelta.x;
  Toast::ShowMessage("Not enough rubies, please buy more.", 2);
  driver.StepSeconds(2.8f);
  EXPECT_EQ(Shown(), "Not enough rubies, please buy more.");  // game time stood still: not dropped
  driver.Step();
  EXPECT_GT(toast().backgroundTransform->sizeDelta.x, width);  // the panel follows the text
  driver.StepSeconds(2.8f);
  EXPECT_FALSE(toast().isShowing);
  EXPECT_FALSE(animator->GetBool("show"));
}

}  // namespace
}  // namespace Brivel
