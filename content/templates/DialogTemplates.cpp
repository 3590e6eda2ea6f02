#include "content/templates/DialogTemplates.h"

#include <memory>

#include "content/templates/UiBuild.h"
#include "match/CompleteDialog.h"
#include "platform/engine/Animator.h"
#include "shell/DialogAnimationEvent.h"
#include "shell/DialogType.h"
#include "shell/OkDialog.h"
#include "shell/PauseDialog.h"
#include "shell/YesNoDialog.h"

namespace content {
namespace {

using eng::Vec2;

constexpr float kAnimationSeconds = 0.25f;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr eng::Color kPanel = eng::Color::Rgb(0x23283A);
constexpr eng::Color kDim = eng::Color{0, 0, 0, 0.6f};

template <void (Brivel::DialogAnimationEvent::*Event)()>
void Notify(eng::Animator& animator) {
  if (auto* relay = animator.GetComponent<Brivel::DialogAnimationEvent>()) (relay->*Event)();
}

// Show and close play in real time, so a dialog opens and closes while the game is held still.
std::shared_ptr<const eng::AnimatorController> DialogAnimation() {
  using eng::AnimatorTransition;
  static const auto animation = std::make_shared<const eng::AnimatorController>(eng::AnimatorController{
      .states = {{.name = "Hidden", .transitions = {AnimatorTransition::OnTrigger("show", "Show")}},
                 {.name = "Show",
                  .length = kAnimationSeconds,
                  .next = "Open",
                  .onEnd = Notify<&Brivel::DialogAnimationEvent::OnShowComplete>},
                 {.name = "Open", .transitions = {AnimatorTransition::OnTrigger("close", "Close")}},
                 {.name = "Close",
                  .length = kAnimationSeconds,
                  .onEnd = Notify<&Brivel::DialogAnimationEvent::OnCloseComplete>}},
      .defaultState = "Hidden",
  });
  return animation;
}

std::shared_ptr<const eng::AnimatorController> ScorePulse() {
  static const auto animation = std::make_shared<const eng::AnimatorController>(eng::AnimatorController{
      .states = {{.name = "Idle", .transitions = {eng::AnimatorTransition::OnTrigger("animate", "Pulse")}},
                 {.name = "Pulse", .length = 0.6f, .next = "Idle"}},
      .defaultState = "Idle",
  });
  return animation;
}

// The parts every dialog shares: its canvas, the dimming overlay, the animated panel with its title.
struct Shell {
  eng::SceneObject* root;
  eng::SceneObject* panel;
  eng::SceneObject* title;
};

template <class D>
D& MakeDialog(eng::World& world, const std::string& name, const std::string& title, Vec2 panelSize, Shell& shell) {
  eng::SceneObject& root = world.CreateObject(name);
  root.AddComponent<eng::UiCanvas>().sortingOrder = 10;
  eng::SceneObject& overlay = ui::Fill(world, "Overlay", root);
  auto& dim = ui::Image(overlay, "", kDim, true);
  eng::SceneObject& panel = ui::Rect(world, "Panel", root, kCentre, panelSize);
  ui::Image(panel, "RoundedPanel", kPanel, true);
  auto& animator = panel.AddComponent<eng::Animator>();
  animator.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
  animator.SetController(DialogAnimation());
  panel.AddComponent<Brivel::DialogAnimationEvent>();
  eng::SceneObject& heading = ui::Rect(world, "Title", panel, {0.5f, 1}, {panelSize.x - 40, 60}, {0, -50});
  ui::Label(heading, title, 40, true);
  D& dialog = root.AddComponent<D>();
  dialog.anim = &animator;
  dialog.overlay = &dim;
  shell = {&root, &panel, &heading};
  return dialog;
}

eng::SceneObject& Message(eng::World& world, eng::SceneObject& panel, Vec2 panelSize) {
  eng::SceneObject& message = ui::Rect(world, "Message", panel, kCentre, {panelSize.x - 60, 120}, {0, 20});
  ui::Label(message, "", 28);
  return message;
}

template <class D, class Call>
std::function<void()> Calls(D& dialog, Call call) {
  eng::Ref<D> target(&dialog);
  return [target, call] {
    if (target) call(*target);
  };
}

eng::UiToggle& Switch(eng::World& world, eng::SceneObject& panel, const char* name, float y,
                      Brivel::PauseDialog& dialog) {
  eng::SceneObject& row = ui::Rect(world, name, panel, kCentre, {320, 56}, {0, y});
  ui::Image(row, "ToggleTrack", eng::Color::Rgb(0x3A3F55), true);
  auto& toggle = row.AddComponent<eng::UiToggle>();
  toggle.onValueChanged.AddListener([target = eng::Ref<Brivel::PauseDialog>(&dialog)](bool) {
    if (target) target->OnToggleChanged();
  });
  ui::Label(ui::Fill(world, "Caption", row), name, 28);
  return toggle;
}

eng::SceneObject& PauseDialogTemplate(eng::World& world) {
  constexpr Vec2 kSize{440, 480};
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::PauseDialog>(world, kPauseDialog, "Paused", kSize, shell);
  dialog.title = shell.title;
  dialog.music = &Switch(world, *shell.panel, "Music", 90, dialog);
  dialog.sound = &Switch(world, *shell.panel, "Sound", 24, dialog);
  dialog.vibro = &Switch(world, *shell.panel, "Vibration", -42, dialog);
  // No close button: only continue and finish give the game its time back.
  ui::Button(world, "Continue", *shell.panel, {0.5f, 0}, {180, 64}, {-100, 60}, "Continue",
             Calls(dialog, [](Brivel::PauseDialog& d) { d.ContinueClick(); }));
  ui::Button(world, "Finish", *shell.panel, {0.5f, 0}, {180, 64}, {100, 60}, "Finish",
             Calls(dialog, [](Brivel::PauseDialog& d) { d.OnFinish(); }));
  return *shell.root;
}

eng::SceneObject& YesNoDialogTemplate(eng::World& world) {
  constexpr Vec2 kSize{440, 320};
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::YesNoDialog>(world, kYesNoDialog, "", kSize, shell);
  dialog.title = shell.title;
  dialog.message = &Message(world, *shell.panel, kSize);
  ui::Button(world, "Yes", *shell.panel, {0.5f, 0}, {160, 64}, {-90, 60}, "Yes",
             Calls(dialog, [](Brivel::YesNoDialog& d) { d.OnYesClick(); }));
  ui::Button(world, "No", *shell.panel, {0.5f, 0}, {160, 64}, {90, 60}, "No",
             Calls(dialog, [](Brivel::YesNoDialog& d) { d.OnNoClick(); }));
  return *shell.root;
}

eng::SceneObject& OkDialogTemplate(eng::World& world) {
  constexpr Vec2 kSize{440, 320};
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::OkDialog>(world, kOkDialog, "", kSize, shell);
  dialog.title = shell.title;
  dialog.message = &Message(world, *shell.panel, kSize);
  ui::Button(world, "Ok", *shell.panel, {0.5f, 0}, {180, 64}, {0, 60}, "OK",
             Calls(dialog, [](Brivel::OkDialog& d) { d.OnOkClick(); }));
  return *shell.root;
}

eng::SceneObject& CompleteDialogTemplate(eng::World& world) {
  constexpr Vec2 kSize{440, 360};
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::CompleteDialog>(world, kCompleteDialog, "Match over", kSize, shell);
  // The back key must not close it: its routine submits the score.
  dialog.enableEscape = false;
  eng::SceneObject& score = ui::Rect(world, "Score", *shell.panel, kCentre, {360, 90}, {0, 20});
  ui::Label(score, "0", 64, true);
  auto& pulse = score.AddComponent<eng::Animator>();
  pulse.SetController(ScorePulse());
  dialog.scoreText = &score;
  dialog.scoreAnim = &pulse;
  ui::Button(world, "Submit", *shell.panel, {0.5f, 0}, {200, 64}, {0, 60}, "Continue",
             Calls(dialog, [](Brivel::CompleteDialog& d) {
               if (!d.submit) d.SubmitScore();
             }));
  return *shell.root;
}

}  // namespace

void RegisterDialogTemplates(eng::World& world) {
  world.RegisterTemplate(kPauseDialog, PauseDialogTemplate);
  world.RegisterTemplate(kYesNoDialog, YesNoDialogTemplate);
  world.RegisterTemplate(kOkDialog, OkDialogTemplate);
  world.RegisterTemplate(kCompleteDialog, CompleteDialogTemplate);
}

std::vector<std::string> BaseDialogs() {
  std::vector<std::string> names(static_cast<std::size_t>(Brivel::DialogType::Rate) + 1);
  auto at = [&](Brivel::DialogType type) -> std::string& { return names[static_cast<std::size_t>(type)]; };
  at(Brivel::DialogType::Pause) = kPauseDialog;
  at(Brivel::DialogType::YesNo) = kYesNoDialog;
  at(Brivel::DialogType::Ok) = kOkDialog;
  at(Brivel::DialogType::Complete) = kCompleteDialog;
  return names;
}

}  // namespace content
