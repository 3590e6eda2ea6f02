// The shop in a real window (under a virtual display), reached as a player reaches it: the menu's Levels,
// the map's Shop, a purchase. Every offer's name and price lie inside their row, unwrapped and clear of
// the price button, at the window's first size and at a small phone's; the toast names what was bought.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenes/GameContent.h"
#include "orbchain/DesktopGame.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/sdl/window/Window.h"
#include "progress/ShopDialog.h"
#include "shell/DialogController.h"
#include "shell/ScreenFader.h"
#include "shell/Toast.h"
#include "tests/apps/window/Pictures.h"
#include "tests/apps/window/SdlEvents.h"

namespace {

namespace fs = std::filesystem;

// Used both as the row's child index when Buy is pressed and as the argument of OfferName when the
// toast is checked, so the two must number the offers alike.
constexpr int kBoughtOffer = 1;

// A text as the window draws it: its box in board pixels and whether it had to wrap.
struct DrawnText {
  std::string text;
  int points = 0;  // the size the window opens the font at
  bool bold = false;
  eng::ScreenRect box;
  bool wrapped = false;
};

// The row and the button are the layout's frames, while the texts carry boxes measured from the
// font; all are in board pixels and can be compared directly.
struct Offer {
  eng::ScreenRect row, button;
  DrawnText name, owned, price;
};

// Measures the text with the font and size the window's painter uses, placed as it places it.
DrawnText Measure(const eng::UiText& label, float windowScale) {
  DrawnText drawn{label.text, 0, label.bold, {}, false};
  std::optional<eng::UiFrame> frame = eng::FrameOf(label.gameObject());
  // A label without a frame keeps its text but has an empty box and a size of 0.
  if (!frame) return drawn;
  eng::ScreenRect rect = frame->screenRect();
  float pixels = label.fontSize * frame->scale.y;
  if (!TTF_WasInit()) TTF_Init();
  // The face is opened at the window's own size, not the board's. In a 360 by 640 window the scale
  // is 2/3, so a font size of 40 at frame scale 1 gives 40 * 2/3 * 0.85 = 22.7, rounded to 23.
  int points = static_cast<int>(std::lround(pixels * windowScale * 0.85f));
  drawn.points = points;
  TTF_Font* font = TTF_OpenFont(label.bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                           : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                points);
  int width = 0, height = 0;
  if (font) TTF_SizeUTF8(font, label.text.c_str(), &width, &height);
  if (font) TTF_CloseFont(font);
  // Turns the measured window pixels back into board pixels: 100 pixels at scale 2/3 are 150 on
  // the board.
  float w = static_cast<float>(width) / windowScale, h = static_cast<float>(height) / windowScale;
  // The width is that of the text on a single line, so being wider than its frame means that it
  // has to wrap.
  drawn.wrapped = w > rect.width;
  // Anything neither left nor right counts as centred; vertically the text is centred in its frame
  // in every case.
  float x = label.alignment == eng::TextAlignment::Left    ? rect.x
            : label.alignment == eng::TextAlignment::Right ? rect.x + rect.width - w
                                                           : rect.x + (rect.width - w) / 2;
  drawn.box = {x, rect.y + (rect.height - h) / 2, w, h};
  return drawn;
}

// Touching edges still count as inside.
bool Inside(const eng::ScreenRect& inner, const eng::ScreenRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict, so boxes that only share an edge do not overlap: one from 0 to 10
// and one starting at 10 are clear of each other.
bool Overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Show(const eng::ScreenRect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ") " << r.width << "x" << r.height;
  return out.str();
}

const eng::UiText* TextUnder(const eng::SceneObject& object) {
  if (auto* text = object.GetComponent<eng::UiText>()) return text;
  for (const eng::Transform* child : object.transform().children())
    if (const eng::UiText* text = TextUnder(child->gameObject())) return text;
  return nullptr;
}

// The test runs the game twice in one process, so the window is searched for each time instead of
// keeping a pointer or assuming an id. Null when no window is open.
SDL_Window* TheWindow() {
  SDL_Window* found = nullptr;
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) found = window;
  return found;
}

// Walks the flow as a player would, one step whenever its button can be pressed, and keeps what the
// window drew once the toast of the purchase shows.
class ShopVisit final : public desktop::FrameWatcher {
 public:
  ShopVisit(int width, int height, fs::path shot) : width_(width), height_(height), shot_(std::move(shot)) {}

  // The picture is taken here and not in Shown, because SDL leaves the back buffer undefined once
  // a frame has been presented.
  bool Drawn(int, bool) override {
    if (stage_ != Stage::Capture) return true;
    if (!Toast::instance || !Toast::instance->isShowing || ++waited_ < kToastFrames) return true;
    // Saved and measured in the same call, so the picture and the boxes describe the same frame.
    Save();
    Collect();
    stage_ = Stage::Done;
    return false;
  }

  bool Shown(int shown, std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point) override {
    // The window opens at 540 by 960, so only the other size needs a resize, done once on the
    // first shown frame.
    if (shown == 1 && width_ != 540) SDL_SetWindowSize(TheWindow(), width_, height_);
    if (release_) {
      window_test::PushButton(SDL_MOUSEBUTTONUP, *release_);
      release_.reset();
      return true;
    }
    eng::World& world = eng::World::Current();
    // A press that came too early is pressed again a little later.
    bool retry = shown - lastPress_ > kRetryFrames;
    // The tutorial opens by itself on a fresh store: closed as a player would.
    if (eng::SceneObject* tutorial = world.Find("Tutorial"); tutorial && tutorial->activeInHierarchy()) {
      // The walk stands still while the tutorial is open. The active scene is passed as the
      // expected one, so it is closed in whichever scene it appears.
      eng::Transform* close = tutorial->transform().Find("Panel")->Find("Close");
      if (retry) Press(world, &close->gameObject(), world.activeSceneIndex(), shown);
      return true;
    }
    // A stage moves on when the game shows the next screen, not when a press was sent, so a press
    // without effect is simply made again.
    switch (stage_) {
      case Stage::Menu:
        if (world.activeSceneIndex() == content::kMapScene)
          stage_ = Stage::Map;
        else if (retry)
          Press(world, world.Find("Levels"), content::kFirstScene, shown);
        break;
      case Stage::Map:
        if (OpenShop())
          stage_ = Stage::Shop;
        else if (retry)
          Press(world, world.Find("Shop"), content::kMapScene, shown);
        break;
      case Stage::Shop:
        // The toast is the sign that the purchase went through; until it shows, the Buy button is
        // pressed again at intervals.
        if (Toast::instance && Toast::instance->isShowing) {
          stage_ = Stage::Capture;
        } else if (++waited_ > kOpenFrames && retry) {
          // Reached at the earliest on the 41st pass of this stage, which gives the dialog time to
          // open.
          eng::Transform* offer = OpenShop()->boosterContent->transform().GetChild(kBoughtOffer);
          Press(world, &offer->Find("Buy")->gameObject(), content::kMapScene, shown);
        }
        break;
      // Nothing more is pressed from here on; Drawn takes the picture and makes the step to Done.
      case Stage::Capture:
      case Stage::Done:
        break;
    }
    return shown < kGiveUpFrames;
  }

  bool done() const { return stage_ == Stage::Done; }
  int stage() const { return static_cast<int>(stage_); }  // how far the walk came
  std::vector<Offer> offers;
  DrawnText toast;
  float windowScale = 1;

 private:
  using ShopDialog = Brivel::ShopDialog;
  using Toast = Brivel::Toast;
  // The order is the walk's order and also the number that stage() reports in the failure message:
  // 0 is Menu and 4 is Done.
  enum class Stage { Menu, Map, Shop, Capture, Done };
  static constexpr int kOpenFrames = 40, kToastFrames = 20, kRetryFrames = 30, kGiveUpFrames = 2000;

  // Null when there is no dialog and also when the current one is of another kind, so the result
  // doubles as the test for an open shop.
  static ShopDialog* OpenShop() {
    auto* dialogs = Brivel::DialogController::instance;
    return dialogs ? dynamic_cast<ShopDialog*>(dialogs->current.get()) : nullptr;
  }

  // Worked out anew on each call, because the window may have been resized since the last one.
  eng::sdl::Letterbox Fit() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(TheWindow(), &w, &h);
    return eng::sdl::Letterbox::Fit(eng::kDefaultScreenSize, {static_cast<float>(w), static_cast<float>(h)});
  }

  // Presses the object's centre once it shows in full in the settled scene; the release follows a frame later.
  bool Press(eng::World& world, eng::SceneObject* object, int scene, int shown) {
    // Each refusal returns before `lastPress_` is set, so the next frame may try again without
    // waiting for the retry gap. The scene check keeps a press from going to an object while
    // another scene is active.
    if (!object || !object->activeInHierarchy() || world.activeSceneIndex() != scene) return false;
    // While the fader is at work the scene is still changing, so no press is sent.
    if (Brivel::ScreenFader::instance && !Brivel::ScreenFader::instance->IsIdle()) return false;
    eng::UiGroupState group = eng::GroupStateOf(*object);
    std::optional<eng::UiFrame> frame = eng::FrameOf(*object);
    if (group.alpha < 0.99f || !group.interactable || !frame) return false;
    eng::Vec2 at = Fit().ToWindow(frame->screenRect().center());
    window_test::PushButton(SDL_MOUSEBUTTONDOWN, at);
    release_ = at;
    lastPress_ = shown;
    return true;
  }

  void Save() const {
    SDL_Renderer* renderer = SDL_GetRenderer(TheWindow());
    int w = 0, h = 0;
    // The size is the renderer's output in pixels, which can differ from the window's size on a
    // scaled display. The surface and the read use the same pixel format, so the rows are copied
    // as they are.
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch);
    IMG_SavePNG(surface, shot_.string().c_str());
    SDL_FreeSurface(surface);
  }

  void Collect() {
    // Set before the measuring, since each Measure call below depends on it.
    windowScale = Fit().scale;
    ShopDialog* shop = OpenShop();
    // Without the shop the list stays empty, and the test fails on its count of offers.
    if (!shop) return;
    for (const eng::Transform* child : shop->boosterContent->transform().children()) {
      const eng::SceneObject& row = child->gameObject();
      const eng::SceneObject& button = child->Find("Buy")->gameObject();
      offers.push_back({eng::FrameOf(row)->screenRect(), eng::FrameOf(button)->screenRect(),
                        Measure(*child->Find("Caption")->gameObject().GetComponent<eng::UiText>(), windowScale),
                        Measure(*child->Find("Owned")->gameObject().GetComponent<eng::UiText>(), windowScale),
                        Measure(*TextUnder(button), windowScale)});
    }
    toast = Measure(*TextUnder(*Toast::instance->messageTransform), windowScale);
  }

  int width_, height_;
  fs::path shot_;
  Stage stage_ = Stage::Menu;
  // Starting from 0, the first press cannot come before frame 31, as the gap must exceed 30.
  int waited_ = 0, lastPress_ = 0;
  std::optional<eng::Vec2> release_;
};

struct WindowSize {
  int width, height;
};

class ShopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(folder);
  }
  // Runs after a failed assertion too, so the folder does not outlive the test.
  void TearDown() override { fs::remove_all(folder); }
  // The process id in the name keeps test processes running side by side out of each other's
  // files.
  fs::path folder = fs::temp_directory_path() / ("orbchain-shop-" + std::to_string(::getpid()));
};

TEST_F(ShopWindow, NamesAndPricesStayInsideTheirRowsAndThePurchaseToastNamesTheItem) {
  // Both sizes have the board's 9:16 shape, so the smaller one differs only in scale, 2/3, where
  // rounding the font size can make a text relatively wider.
  for (WindowSize size : {WindowSize{540, 960}, WindowSize{360, 640}}) {
    std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(name);
    fs::path shot = folder / ("shop-" + name + ".png");
    ShopVisit visit(size.width, size.height, shot);
    std::ostringstream out, err;
    // Each size gets its own store and ledger, so the second visit also starts from a fresh game
    // and does not see the first purchase.
    int code = desktop::RunDesktop({"--fast", "--store", (folder / ("prefs-" + name + ".db")).string(), "--ledger",
                                    (folder / ("ledger-" + name + ".jsonl")).string()},
                                   out, err, std::chrono::steady_clock::now(), &visit);
    ASSERT_EQ(code, desktop::kExitOk) << err.str();
    // Checked before the offers are read, since they are collected only at the end of the walk.
    ASSERT_TRUE(visit.done()) << "the walk to the shop stopped at step " << visit.stage();
    ASSERT_EQ(visit.offers.size(), 5u);
    for (const Offer& offer : visit.offers) {
      SCOPED_TRACE(offer.name.text);
      // Name and owned count must stay in the row and off the button, while the price belongs
      // inside the button and is checked against that below.
      for (const DrawnText* text : {&offer.name, &offer.owned}) {
        EXPECT_FALSE(text->wrapped) << text->text;
        EXPECT_TRUE(Inside(text->box, offer.row)) << text->text << ": " << Show(text->box) << " in " << Show(offer.row);
        EXPECT_FALSE(Overlap(text->box, offer.button))
            << text->text << ": " << Show(text->box) << " under " << Show(offer.button);
      }
      EXPECT_FALSE(offer.price.wrapped) << offer.price.text;
      EXPECT_TRUE(Inside(offer.price.box, offer.button)) << Show(offer.price.box) << " in " << Show(offer.button);
    }
    EXPECT_NE(visit.toast.text.find(Brivel::ShopDialog::OfferName(kBoughtOffer)), std::string::npos)
        << visit.toast.text;
    EXPECT_FALSE(visit.toast.wrapped) << visit.toast.text;

    // What the window drew: each name and the toast can be read where they lie.
    if (size.width != 540) continue;  // the picture is read in board pixels, 1:1 at the first size
    window_test::Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    // TextMatch tries offsets of up to 10 pixels each way around the box's centre, so the measured
    // place has to be close but not exact.
    for (const Offer& offer : visit.offers)
      EXPECT_GT(window_test::TextMatch(picture, offer.name.text, offer.name.points, offer.name.box, offer.name.bold),
                0.6f)
          << offer.name.text;
    EXPECT_GT(window_test::TextMatch(picture, visit.toast.text, visit.toast.points, visit.toast.box, visit.toast.bold),
              0.6f);
  }
}

}  // namespace
