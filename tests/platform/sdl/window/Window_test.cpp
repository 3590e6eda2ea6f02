// What the window makes of SDL's events, on SDL's dummy driver with its software renderer (no display and
// no graphics driver, whose allocations the leak check could not tell apart): keys, buttons and the
// pointer's presence, each as one WindowEvents field.
#include "platform/sdl/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace eng::sdl {
namespace {

// Fields not set here stay zero, so the window has to recognise the key by its symbol and
// modifiers, not by a scancode. A repeat is the event SDL sends while a key is held down.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  return event;
}

// Serves both presses and releases: the event type alone tells them apart, since the state field
// stays zero in either case.
SDL_Event Button(Uint32 type, Uint8 button) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = 100;
  event.button.y = 200;
  return event;
}

SDL_Event Crossing(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

SDL_Event Motion() {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 10;
  event.motion.y = 20;
  return event;
}

// Each test gets its own window, so a held button or full-screen state cannot leak from one test
// into another. The window is optional because it can be built only in SetUp, after the suite has
// chosen the drivers.
class WindowEventsTest : public ::testing::Test {
 protected:
  // SDL reads these variables when it starts video and picks a renderer, so they must be set
  // before SetUp builds the first window.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  static void TearDownTestSuite() {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
  }
  void SetUp() override {
    WindowSettings settings;
    settings.visible = false;
    settings.vsync = false;
    settings.allowOffscreen = true;
    window_.emplace(settings);
  }
  // Returns what one Poll makes of exactly these events, in order. State the window keeps between
  // polls, such as a held left button, carries over into the next call.
  WindowEvents After(const std::vector<SDL_Event>& events) {
    window_->Poll();  // whatever SDL had queued already
    // SDL_PushEvent takes a pointer to non-const and copies the event into its queue, hence the
    // loop's own copy of each one.
    for (SDL_Event event : events) SDL_PushEvent(&event);
    return window_->Poll();
  }
  std::optional<Window> window_;
};

TEST_F(WindowEventsTest, KeysAndButtonsAskForTheBackKeyTheSwapAndThePause) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    bool back, swap, pause;
  };
  const SDL_Event leftDown = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  const SDL_Event leftUp = Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  const Case cases[] = {
      {"Escape", {Key(SDLK_ESCAPE)}, true, false, false},
      {"space", {Key(SDLK_SPACE)}, false, true, false},
      {"a held space repeating", {Key(SDLK_SPACE, KMOD_NONE, true)}, false, false, false},
      {"the right button", {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)}, false, true, false},
      {"space while the left button holds the pointer", {leftDown, Key(SDLK_SPACE)}, false, false, false},
      {"space once the left button is up again", {leftDown, leftUp, Key(SDLK_SPACE)}, false, true, false},
      {"P", {Key(SDLK_p)}, false, false, true},
      {"another letter", {Key(SDLK_q)}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowEvents got = After(c.events);
    EXPECT_EQ(got.back, c.back);
    EXPECT_EQ(got.swap, c.swap);
    EXPECT_EQ(got.pause, c.pause);
    After({leftUp});  // no case leaves the left button held for the next
  }
}

// The field has three states: empty means no news in this poll, which differs from false. With
// several crossings in one poll the last one decides, so a move followed by a leave gives false.
TEST_F(WindowEventsTest, TheMouseIsOverTheWindowFromItsEntryOrAMoveUntilItLeaves) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::optional<bool> over;
  };
  const Case cases[] = {
      {"nothing happened", {}, std::nullopt},
      {"entered", {Crossing(SDL_WINDOWEVENT_ENTER)}, true},
      {"moved", {Motion()}, true},
      {"left", {Crossing(SDL_WINDOWEVENT_LEAVE)}, false},
      {"moved, then left", {Motion(), Crossing(SDL_WINDOWEVENT_LEAVE)}, false},
      {"left, then came back", {Crossing(SDL_WINDOWEVENT_LEAVE), Crossing(SDL_WINDOWEVENT_ENTER)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(After(c.events).pointerOver, c.over);
  }
}

TEST_F(WindowEventsTest, FullScreenTurnsOnAndBackToTheWindowsOwnSize) {
  int width = 0, height = 0;
  SDL_Window* sdlWindow = SDL_RenderGetWindow(window_->renderer());
  SDL_GetWindowSize(sdlWindow, &width, &height);
  // Each shortcut is pressed twice, on and then off, and the size is compared with the one taken
  // before the loop, so a size lost in one round also shows in the next.
  for (const SDL_Event& key : {Key(SDLK_F11), Key(SDLK_RETURN, KMOD_LALT), Key(SDLK_KP_ENTER, KMOD_RALT)}) {
    After({key});
    EXPECT_TRUE(window_->fullscreen());
    After({key});
    EXPECT_FALSE(window_->fullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
  }
  After({Key(SDLK_RETURN)});
  EXPECT_FALSE(window_->fullscreen()) << "Enter without Alt";
}

}  // namespace
}  // namespace eng::sdl
