#pragma once
// The desktop window: a resizable portrait window whose board keeps the world's screen size, letterboxed;
// the mouse is the finger, Escape the back key, focus the application's pause; F11 and Alt+Enter switch
// full screen, space and the right button ask for the cannon's swap, P for the match's pause.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/draw/Letterbox.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

struct SDL_Window;
struct SDL_KeyboardEvent;
struct SDL_Renderer;

namespace eng::sdl {

// The window or its renderer could not be made (no display, a driver fault); the message says why.
// Desktop OpenGL, else OpenGL ES 2: both accelerated where there is a GPU; on a software GL the batched
// board fills its pixels about a tenth faster through the first (the window's benchmark), and SDL's own
// software renderer is slower than either. None when SDL_RENDER_DRIVER is set (SDL chooses then) or
// neither can be made.
SDL_Renderer* CreatePreferredRenderer(SDL_Window* window, std::uint32_t flags);

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowSettings {
  std::string title = "orbchain";
  Vec2 boardSize = kDefaultScreenSize;  // the world's screen in pixels; the window shows it scaled
  int width = 540, height = 960;        // the window's first size
  bool vsync = true;
  bool visible = true;
  // Without a display SDL falls back to a driver that draws off screen: fine for a screenshot or a
  // benchmark, but a game that nobody can see would run for ever. Unless allowed (or SDL_VIDEODRIVER names
  // the driver), that is "no display".
  bool allowOffscreen = false;
};

using draw::Letterbox;

// What the window's events meant for the game during one poll; the pointer in board pixels.
struct PointerAction {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  Vec2 position{};
};
struct WindowEvents {
  bool quit = false;
  bool focusLost = false;
  bool focusGained = false;
  bool back = false;
  bool swap = false;                // space or the right button, while the left one is up
  bool pause = false;               // P
  std::optional<bool> pointerOver;  // the mouse came into the window or left it
  std::vector<PointerAction> pointer;
  // Hands the pointer and the back key to the world's input as they came.
  void FeedTo(Input& input) const;
};

class Window {
 public:
  explicit Window(const WindowSettings& settings);  // throws WindowError
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowEvents Poll();
  SDL_Renderer* renderer() const { return renderer_; }
  const Letterbox& letterbox() const { return letterbox_; }
  Vec2 boardSize() const { return settings_.boardSize; }
  bool fullscreen() const;
  void ToggleFullscreen();
  // Shows what was drawn since the last present (waits for the display's refresh with vsync).
  void Present();
  // What is drawn now (before Present), as the bytes of a PNG file; throws WindowError.
  std::string ScreenshotPng() const;

 private:
  void Refit();
  Vec2 PointerOf(int x, int y) const;
  void OnKey(const SDL_KeyboardEvent& key, WindowEvents& events);

  WindowSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Letterbox letterbox_;
  bool leftHeld_ = false;
  std::array<int, 2> windowedSize_{};
};

}  // namespace eng::sdl
