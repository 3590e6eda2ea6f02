/*
 * Builds every dialog as a tree of scene objects and registers the builders under the names that
 * the shell uses to open them. A builder starts with `MakeDialog`, which makes the canvas, the
 * dimming overlay, the animated panel and the title and puts the dialog class on the root; it then
 * adds its own contents and returns the root. Button clicks reach the dialog through `Calls`, and
 * the ends of the panel's show and close animations reach it through the `DialogAnimationEvent`
 * beside the animator. `BaseDialogs` lists the same template names by dialog type.
 */
#include "content/templates/DialogTemplates.h"

#include <memory>

#include "content/templates/UiBuild.h"
#include "match/CompleteDialog.h"
#include "platform/engine/Animator.h"
#include "progress/CurrencyBallance.h"
#include "progress/ShopDialog.h"
#include "shell/Buttons.h"
#include "shell/DialogAnimationEvent.h"
#include "shell/DialogType.h"
#include "shell/OkDialog.h"
#include "shell/PauseDialog.h"
#include "shell/QuitGameDialog.h"
#include "shell/RateDialog.h"
#include "shell/Texts.h"
#include "shell/YesNoDialog.h"
#include "shooter/BoosterNumber.h"
#include "ui/TabStrip.h"

namespace content {
namespace {

using eng::Vec2;

// Length of both the Show and the Close state, so each end callback comes a quarter of a second
// after its state is entered.
constexpr float kAnimationSeconds = 0.25f;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr eng::Color kPanel = eng::Color::Rgb(0x23283A);
constexpr eng::Color kDim = eng::Color{0, 0, 0, 0.6f};

// The event is a template argument, so each instance is a plain function with no state of its own.
// The one shared controller needs that: the relay to call is looked up on the animator that fired,
// and an animator without one is passed over.
template <void (Brivel::DialogAnimationEvent::*Event)()>
void Notify(eng::Animator& animator) {
  if (auto* relay = animator.GetComponent<Brivel::DialogAnimationEvent>()) (relay->*Event)();
}

// Show and close play in real time, so a dialog opens and closes while the game is held still.
std::shared_ptr<const eng::AnimatorController> DialogAnimation() {
  using eng::AnimatorTransition;
  // Built on the first call and then shared, read-only, by the animators of all dialogs. Open has
  // no length and waits for "close". Close names no next state, so the graph runs one way, Hidden,
  // Show, Open, Close, and has no path back to Show.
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

// Pulse falls back to Idle by itself after 0.6 s, and only Idle has a transition on "animate", so
// the score can be pulsed again once it is back there.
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
  // Plain pointers to objects of the world, null until `MakeDialog` fills them. They serve only
  // while a template is being built; what must last is stored in the dialog's own fields.
  eng::SceneObject* root;
  eng::SceneObject* panel;
  eng::SceneObject* title;
};

// Puts `D` on the root but the animator on the panel, so the animation belongs to the panel while
// the overlay stays outside it. `D` must have the fields `anim` and `overlay`. The caller gets the
// component back to fill in the rest, and the objects through `shell`. The title is 40 units
// narrower than the panel: 400 for a panel of 440.
template <class D>
D& MakeDialog(eng::World& world, const std::string& name, const std::string& title, Vec2 panelSize, Shell& shell) {
  eng::SceneObject& root = world.CreateObject(name);
  // Above the match clock's canvas at 1 and below the tutorials at 60, the toast at 90 and the
  // screen fader at 100.
  root.AddComponent<eng::UiCanvas>().sortingOrder = 10;
  eng::SceneObject& overlay = ui::Fill(world, "Overlay", root);
  auto& dim = ui::Image(overlay, "", kDim, true);
  eng::SceneObject& panel = ui::Rect(world, "Panel", root, kCentre, panelSize);
  ui::Image(panel, "RoundedPanel", kPanel, true);
  auto& animator = panel.AddComponent<eng::Animator>();
  animator.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
  animator.SetController(DialogAnimation());
  // Must sit on the same object as the animator, as `Notify` looks for it there.
  panel.AddComponent<Brivel::DialogAnimationEvent>();
  eng::SceneObject& heading = ui::Rect(world, "Title", panel, {0.5f, 1}, {panelSize.x - 40, 60}, {0, -50});
  ui::Label(heading, title, 40, true);
  D& dialog = root.AddComponent<D>();
  dialog.anim = &animator;
  dialog.overlay = &dim;
  shell = {&root, &panel, &heading};
  return dialog;
}

// The label is built empty; a builder with a fixed text sets it afterwards, and the others leave
// it to whoever opens the dialog. Its width follows the panel, 380 for a panel of 440, which
// leaves 30 units on either side.
eng::SceneObject& Message(eng::World& world, eng::SceneObject& panel, Vec2 panelSize) {
  eng::SceneObject& message = ui::Rect(world, "Message", panel, kCentre, {panelSize.x - 60, 120}, {0, 20});
  ui::Label(message, "", 28);
  return message;
}

// Wraps a call on the dialog into a click handler. The handler holds an `eng::Ref` and tests it at
// the moment of the click, so a click that comes after the dialog is gone does nothing. `call` is
// copied into the handler and may therefore capture only what outlives the build.
template <class D, class Call>
std::function<void()> Calls(D& dialog, Call call) {
  eng::Ref<D> target(&dialog);
  return [target, call] {
    if (target) call(*target);
  };
}

// Shared by the rows of the pause dialog and of the settings dialog, so both look alike.
constexpr Vec2 kSwitchSize{320, 64};

// A switch shows the menu's switch look for its state: the knob inside its track, right on a green
// track while on, left on a dark one while off.
class SwitchLook : public eng::Component {
 public:
  // Set by `Switch` right after the component is added; while it is null the image keeps its
  // sprite.
  eng::Ref<eng::UiToggle> toggle;
  // Reads the state on every update instead of waiting for a change event, so the sprite is also
  // right when code sets the toggle without a click.
  void Update() override {
    auto* image = GetComponent<eng::UiImage>();
    if (toggle && image) image->sprite = toggle->isOn() ? "ToggleOn" : "ToggleOff";
  }
};

// Makes one row that is image, toggle and look at once: `SwitchLook` finds the image on its own
// object, so the three must stay together. `name` serves both as the object's name and as the
// visible caption. The listener drops the new value and calls the same `OnToggleChanged` for every
// switch.
eng::UiToggle& Switch(eng::World& world, eng::SceneObject& panel, const char* name, float y,
                      Brivel::PauseDialog& dialog) {
  eng::SceneObject& row = ui::Rect(world, name, panel, kCentre, kSwitchSize, {0, y});
  ui::Image(row, "ToggleOn", eng::Color::White(), true);
  auto& toggle = row.AddComponent<eng::UiToggle>();
  row.AddComponent<SwitchLook>().toggle = &toggle;
  toggle.onValueChanged.AddListener([target = eng::Ref<Brivel::PauseDialog>(&dialog)](bool) {
    if (target) target->OnToggleChanged();
  });
  ui::Label(ui::Fill(world, "Caption", row), name, 28);
  return toggle;
}

// The switches are placed from the panel's centre at 162, 86, 10 and -66. That is a step of 76 for
// rows 64 high, which leaves 12 units between them; another switch needs a taller panel or a
// smaller step.
eng::SceneObject& PauseDialogTemplate(eng::World& world) {
  constexpr Vec2 kSize{440, 660};
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::PauseDialog>(world, kPauseDialog, "Paused", kSize, shell);
  dialog.title = shell.title;
  // These links give the dialog its switches, since the callback tells it neither which one
  // changed nor the new value.
  dialog.music = &Switch(world, *shell.panel, "Music", 162, dialog);
  dialog.sound = &Switch(world, *shell.panel, "Sound", 86, dialog);
  dialog.vibro = &Switch(world, *shell.panel, "Vibration", 10, dialog);
  dialog.aimGuide = &Switch(world, *shell.panel, "Aim guide", -66, dialog);
  // No close button: only continue and finish give the game its time back.
  ui::Button(world, "Continue", *shell.panel, {0.5f, 0}, {180, 64}, {-100, 60}, "Continue",
             Calls(dialog, [](Brivel::PauseDialog& d) { d.ContinueClick(); }));
  ui::Button(world, "Finish", *shell.panel, {0.5f, 0}, {180, 64}, {100, 60}, "Finish",
             Calls(dialog, [](Brivel::PauseDialog& d) { d.OnFinish(); }));
  ui::Button(world, "Tutorial", *shell.panel, {0.5f, 0}, {220, 56}, {0, 150}, "How to play",
             Calls(dialog, [](Brivel::PauseDialog& d) { d.OnTutorial(); }));
  return *shell.root;
}

// Title and message start empty, because this dialog serves for any question; `Question` below is
// for those whose texts are fixed.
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

// Like the yes/no dialog it is built without texts, but it has a single answer, centred on the
// bottom edge.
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

// Two groups of buttons share the panel, one to go on after the result and one to choose where to
// go next. Only the first is active at the start, and the dialog gets links to both so that it can
// swap them.
eng::SceneObject& CompleteDialogTemplate(eng::World& world) {
  constexpr Vec2 kSize{460, 480};
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::CompleteDialog>(world, kCompleteDialog, "Match over", kSize, shell);
  // The back key must not close it: its routine submits the score.
  dialog.enableEscape = false;
  dialog.title = shell.title;
  // The longer of the two results must fit the panel on one line.
  shell.title->GetComponent<eng::UiText>()->fontSize = 32;
  // The stars stand at x -76, 0 and 76, the middle one 10 units lower, and enter `stars` from left
  // to right. All start unlit, so the dialog only has to colour those that were earned.
  for (int i = 0; i < 3; ++i) {
    eng::SceneObject& star = ui::Rect(world, "Star" + std::to_string(i + 1), *shell.panel, {0.5f, 1}, {64, 64},
                                      {76.0f * static_cast<float>(i - 1), i == 1 ? -122.0f : -112.0f});
    ui::Image(star, "Star", Brivel::CompleteDialog::kStarUnlit, false);
    dialog.stars.emplace_back(&star);
  }
  eng::SceneObject& score = ui::Rect(world, "Score", *shell.panel, kCentre, {360, 90}, {0, 20});
  ui::Label(score, "0", 64, true);
  // The score has an animator of its own, so a pulse leaves the panel's show and close states
  // alone.
  auto& pulse = score.AddComponent<eng::Animator>();
  pulse.SetController(ScorePulse());
  dialog.scoreText = &score;
  dialog.scoreAnim = &pulse;

  eng::SceneObject& platformButtons = ui::Fill(world, "PlatformButtons", *shell.panel);
  dialog.platformButtons = &platformButtons;
  ui::Button(world, "Submit", platformButtons, {0.5f, 0}, {200, 64}, {0, 60}, "Continue",
             Calls(dialog, [](Brivel::CompleteDialog& d) {
               // A click while `submit` is set is ignored, so that the score is not submitted
               // twice.
               if (!d.submit) d.SubmitScore();
             }));

  eng::SceneObject& mapButtons = ui::Fill(world, "MapButtons", *shell.panel);
  dialog.mapButtons = &mapButtons;
  // The only map button the dialog keeps a link to, which lets it treat this one apart from Retry
  // and Map.
  dialog.nextButton = &ui::Button(world, "NextLevel", mapButtons, {0.5f, 0}, {260, 64}, {0, 136}, "Next level",
                                  Calls(dialog, [](Brivel::CompleteDialog& d) { d.OnNextLevelClick(); }))
                           .gameObject();
  ui::Button(world, "Retry", mapButtons, {0.5f, 0}, {180, 64}, {-100, 56}, "Retry",
             Calls(dialog, [](Brivel::CompleteDialog& d) { d.OnRetryClick(); }));
  ui::Button(world, "Map", mapButtons, {0.5f, 0}, {180, 64}, {100, 56}, "Map",
             Calls(dialog, [](Brivel::CompleteDialog& d) { d.OnMapClick(); }));
  // Must start hidden, as the groups overlap: Submit spans x -100 to 100 and Retry -190 to -10 at
  // nearly the same height.
  mapButtons.SetActive(false);
  return *shell.root;
}

// A yes/no question of a given class, with its texts.
template <class D>
eng::SceneObject& Question(eng::World& world, const char* name, const char* title, const char* text, const char* yes,
                           const char* no) {
  constexpr Vec2 kSize{440, 320};
  Shell shell{};
  auto& dialog = MakeDialog<D>(world, name, title, kSize, shell);
  dialog.title = shell.title;
  dialog.message = &Message(world, *shell.panel, kSize);
  // Replaces the empty text that `Message` builds.
  Brivel::SetText(*dialog.message, text);
  // The object names stay "Yes" and "No" whatever the captions say: in the rate dialog the "No"
  // button reads "Later" and still ends in `OnNoClick`.
  ui::Button(world, "Yes", *shell.panel, {0.5f, 0}, {180, 64}, {-100, 60}, yes,
             Calls(dialog, [](D& d) { d.OnYesClick(); }));
  ui::Button(world, "No", *shell.panel, {0.5f, 0}, {180, 64}, {100, 60}, no,
             Calls(dialog, [](D& d) { d.OnNoClick(); }));
  return *shell.root;
}

// Takes the base class, so it fits any dialog that needs nothing done before `CloseClick`. The
// button is anchored to the panel's top right corner and keeps its place there whatever the
// panel's size.
eng::SceneObject& CloseButton(eng::World& world, Brivel::Dialog& dialog, eng::SceneObject& panel) {
  return ui::Button(world, "Close", panel, {1, 1}, {56, 56}, {-36, -36}, "X",
                    Calls(dialog, [](Brivel::Dialog& d) { d.CloseClick(); }))
      .gameObject();
}

// Looks like `Switch` but has no toggle and no tie to the dialog: `T` sits on the row beside the
// button and the image and is given the names of the two sprites to choose from. `T` must have the
// fields `on` and `off`.
template <class T>
T& SwitchButton(eng::World& world, eng::SceneObject& panel, const char* name, float y) {
  eng::SceneObject& row = ui::Rect(world, name, panel, kCentre, kSwitchSize, {0, y});
  ui::Image(row, "ToggleOn", eng::Color::White(), true);
  row.AddComponent<eng::UiButton>();
  auto& toggle = row.AddComponent<T>();
  toggle.on = "ToggleOn";
  toggle.off = "ToggleOff";
  ui::Label(ui::Fill(world, "Caption", row), name, 28);
  return toggle;
}

// The plain `Dialog` class is enough here, since each row's component handles its own setting. The
// rows are 74 apart and 64 high, which leaves 10 units between them.
eng::SceneObject& SettingsDialogTemplate(eng::World& world) {
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::Dialog>(world, kSettingsDialog, "Settings", {440, 420}, shell);
  SwitchButton<Brivel::ButtonMusicToggle>(world, *shell.panel, "Music", 60);
  SwitchButton<Brivel::ButtonSoundToggle>(world, *shell.panel, "Sound", -14);
  SwitchButton<Brivel::ButtonAimGuideToggle>(world, *shell.panel, "Aim guide", -88);
  CloseButton(world, dialog, *shell.panel);
  return *shell.root;
}

eng::SceneObject& InviteFriendsDialogTemplate(eng::World& world) {
  constexpr Vec2 kSize{440, 320};
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::Dialog>(world, kInviteFriendsDialog, "Invite friends", kSize, shell);
  Brivel::SetText(Message(world, *shell.panel, kSize), "Play a match with your friends: share orbchain with them!");
  CloseButton(world, dialog, *shell.panel);
  return *shell.root;
}

eng::SceneObject& PromoteQuitDialogTemplate(eng::World& world) {
  constexpr Vec2 kSize{440, 360};
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::Dialog>(world, kPromoteQuitDialog, "Before you go", kSize, shell);
  Brivel::SetText(Message(world, *shell.panel, kSize), "Have a look at our other games.");
  // The click handler is empty on purpose of the signature; the action belongs to the
  // `ButtonMoreGames` component added to the same object.
  ui::Button(world, "MoreGames", *shell.panel, {0.5f, 0}, {220, 64}, {0, 60}, "More games", [] {})
      .gameObject()
      .AddComponent<Brivel::ButtonMoreGames>();
  CloseButton(world, dialog, *shell.panel);
  return *shell.root;
}

// A row per offer: its name and what the player owns on the left, the price button on the right, each
// sized so that its text fits on one line at the smallest window.
void ShopOffers(eng::World& world, eng::SceneObject& tab, Brivel::ShopDialog& dialog) {
  // The widths must add up within a row: 400 less two margins of 14, the name's 200 and the
  // button's 130 leaves 42 units between name and button.
  constexpr Vec2 kRow{400, 60}, kName{200, 32}, kOwned{200, 22}, kBuy{130, 46};
  constexpr float kRowStep = 68, kMargin = 14;
  eng::SceneObject& offers = ui::Fill(world, "Offers", tab);
  dialog.boosterContent = &offers;
  // `id` is the booster's number throughout: it picks the name, the count shown and what the
  // button buys, so the three always agree. Rows are 68 apart and 60 high; the last one, id 4, is
  // placed at -40 - 68 * 4 = -312.
  for (int id = 0; id < 5; ++id) {
    eng::SceneObject& offer = ui::Rect(world, "Offer" + std::to_string(id), offers, {0.5f, 1}, kRow,
                                       {0, -40.0f - kRowStep * static_cast<float>(id)});
    ui::Image(offer, "RoundedPanel", eng::Color::Rgb(0x2E3448), false);
    eng::SceneObject& caption = ui::Rect(world, "Caption", offer, {0, 1}, kName, {kMargin, -4});
    ui::Label(caption, Brivel::ShopDialog::OfferName(id), 26, true).alignment = eng::TextAlignment::Left;
    eng::SceneObject& owned = ui::Rect(world, "Owned", offer, {0, 0}, kOwned, {kMargin, 5});
    auto& ownedText = ui::Label(owned, "", 18);
    ownedText.alignment = eng::TextAlignment::Left;
    ownedText.color = eng::Color::Rgb(0xB8BFD6);
    // The label beside it is built empty; this component supplies the words, starting with
    // `prefix`.
    auto& count = owned.AddComponent<Brivel::BoosterNumber>();
    count.boosterID = id;
    count.showsOwned = true;
    count.prefix = "You have ";
    // `id` is captured by value, so each button keeps its own offer after the loop has moved on.
    // The price is the same constant for all offers.
    eng::UiButton& buy = ui::Button(world, "Buy", offer, {1, 0.5f}, kBuy, {-kMargin, 0},
                                    std::to_string(Brivel::ShopDialog::BOOSTER_PRICE) + " coins",
                                    Calls(dialog, [id](Brivel::ShopDialog& d) { d.OnBuyBoosterClick(id); }));
    // Relies on `ui::Button` naming its text child "Caption"; a rename there must be followed
    // here.
    buy.transform().Find("Caption")->gameObject().GetComponent<eng::UiText>()->fontSize = 24;
  }
}

// The order of the steps matters: the loop fills the tab strip first, then the offers and the coin
// text go into the contents it made, and last a tab is shown.
eng::SceneObject& ShopDialogTemplate(eng::World& world) {
  constexpr Vec2 kSize{460, 600};
  Shell shell{};
  auto& dialog = MakeDialog<Brivel::ShopDialog>(world, kShopDialog, "Shop", kSize, shell);
  eng::SceneObject& balance = ui::Rect(world, "Balance", *shell.panel, {0.5f, 1}, {300, 40}, {0, -100});
  ui::Label(balance, "", 28, true);
  balance.AddComponent<Brivel::CurrencyBallance>().prefix = "Coins: ";
  auto& tabs = shell.panel->AddComponent<Brivel::ui::TabStrip>();
  dialog.tabs = &tabs;
  // The position in this list is the tab's index: 0 is passed to `ShopOffers` below and 1 gets the
  // text about coins, so a change of order must be made there too.
  const char* kTabs[] = {"Boosters", "Coins"};
  for (int i = 0; i < 2; ++i) {
    float x = i == 0 ? -100 : 100;
    // The handler keeps a checked reference to the strip and its own copy of `i`.
    eng::SceneObject& button =
        ui::Button(world, std::string("Tab") + kTabs[i], *shell.panel, {0.5f, 1}, {180, 50}, {x, -150}, kTabs[i],
                   [strip = eng::Ref<Brivel::ui::TabStrip>(&tabs), i] {
                     if (strip) strip->Select(i);
                   })
            .gameObject();
    // A child of the tab's button, so it stays under that button wherever the button is placed.
    eng::SceneObject& marker = ui::Rect(world, "Marker", button, {0.5f, 0}, {180, 6}, {0, -4});
    ui::Image(marker, "", eng::Color::Rgb(0xF5C542), false);
    eng::SceneObject& content =
        ui::Rect(world, std::string(kTabs[i]) + "Tab", *shell.panel, {0.5f, 0.5f}, {420, 380}, {0, -90});
    // The three lists grow together, one entry each per pass, so that one index means the same tab
    // in all of them.
    tabs.buttons.emplace_back(&button);
    tabs.markers.emplace_back(&marker);
    tabs.contents.emplace_back(&content);
  }
  ShopOffers(world, *tabs.contents[0], dialog);
  ui::Label(ui::Fill(world, "Text", *tabs.contents[1]), "Win matches to earn more coins.", 28);
  // Comes after the loop, when the strip's lists are complete, so the shop opens on the boosters.
  tabs.Show(0);
  // Closing gives the game its time back first.
  ui::Button(world, "Close", *shell.panel, {1, 1}, {56, 56}, {-36, -36}, "X", Calls(dialog, [](Brivel::ShopDialog& d) {
               // This extra call is why the shop does not use `CloseButton`, which would only call
               // `CloseClick`.
               d.CloseDialog();
               d.CloseClick();
             }));
  return *shell.root;
}

}  // namespace

// Nothing is built here: each builder runs when its template is instantiated. The name given here
// is also the one the builder gives its root object, so keep the two the same.
void RegisterDialogTemplates(eng::World& world) {
  world.RegisterTemplate(kPauseDialog, PauseDialogTemplate);
  world.RegisterTemplate(kYesNoDialog, YesNoDialogTemplate);
  world.RegisterTemplate(kOkDialog, OkDialogTemplate);
  world.RegisterTemplate(kCompleteDialog, CompleteDialogTemplate);
  // `Question` needs the texts besides the world, so a lambda supplies them and leaves the
  // signature a template must have.
  world.RegisterTemplate(kQuitGameDialog, [](eng::World& w) -> eng::SceneObject& {
    return Question<Brivel::QuitGameDialog>(w, kQuitGameDialog, "Quit", "Do you want to quit the game?", "Yes", "No");
  });
  world.RegisterTemplate(kRateDialog, [](eng::World& w) -> eng::SceneObject& {
    return Question<Brivel::RateDialog>(w, kRateDialog, "Enjoying orbchain?", "Would you rate it in the store?", "Rate",
                                        "Later");
  });
  world.RegisterTemplate(kSettingsDialog, SettingsDialogTemplate);
  world.RegisterTemplate(kInviteFriendsDialog, InviteFriendsDialogTemplate);
  world.RegisterTemplate(kPromoteQuitDialog, PromoteQuitDialogTemplate);
  world.RegisterTemplate(kShopDialog, ShopDialogTemplate);
}

// The table is sized by `Rate`, which must therefore be the highest dialog type: with `Rate` at 9
// it would have ten slots, 0 to 9. A type added after it needs a new size here, or its slot would
// lie past the end. A type that is not assigned below keeps an empty name.
std::vector<std::string> BaseDialogs() {
  std::vector<std::string> names(static_cast<std::size_t>(Brivel::DialogType::Rate) + 1);
  // Returns a reference into `names`, so the assignments below write the slots in place, in any
  // order.
  auto at = [&](Brivel::DialogType type) -> std::string& { return names[static_cast<std::size_t>(type)]; };
  at(Brivel::DialogType::Pause) = kPauseDialog;
  at(Brivel::DialogType::YesNo) = kYesNoDialog;
  at(Brivel::DialogType::Ok) = kOkDialog;
  at(Brivel::DialogType::Complete) = kCompleteDialog;
  at(Brivel::DialogType::QuitGame) = kQuitGameDialog;
  at(Brivel::DialogType::Settings) = kSettingsDialog;
  at(Brivel::DialogType::Shop) = kShopDialog;
  at(Brivel::DialogType::InviteFriends) = kInviteFriendsDialog;
  at(Brivel::DialogType::PromoteQuit) = kPromoteQuitDialog;
  at(Brivel::DialogType::Rate) = kRateDialog;
  return names;
}

}  // namespace content
