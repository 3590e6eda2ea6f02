/*
 * Opens an SDL window with a renderer, turns SDL's queued events into one WindowEvents per poll,
 * and shows or captures the drawn frame. The constructor starts the video subsystem, then makes
 * the window, the renderer and the letterbox in that order, since each needs the one before. Refit
 * recomputes the letterbox when the output size changes, and PointerOf maps the mouse through it,
 * so pointer positions follow the latest Refit. The left button's state outlives a poll and holds
 * back the swap.
 */
#include "platform/sdl/window/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace eng::sdl {

// Tries each name in order of preference against SDL's whole driver list; a driver whose renderer
// cannot be made is passed over. On null the constructor falls back to SDL's own choice, then to
// software.
SDL_Renderer* CreatePreferredRenderer(SDL_Window* window, std::uint32_t flags) {
  // SDL applies this hint only when it picks the driver itself (index -1), which the null return
  // leads to.
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return nullptr;
  for (std::string_view preferred : {"opengl", "opengles2"})
    for (int index = 0; index < SDL_GetNumRenderDrivers(); ++index) {
      SDL_RendererInfo info;
      // The call's result is tested first because info is filled in only on success.
      if (SDL_GetRenderDriverInfo(index, &info) != 0 || std::string_view(info.name) != preferred) continue;
      if (SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags)) return renderer;
    }
  return nullptr;
}

namespace {

bool IsOffscreen(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// Collects what SDL writes into a string.
size_t SDLCALL AppendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  // The stream carries a pointer to the caller's string. SDL counts in objects, not bytes: size 4
  // and count 10 append 40 bytes and return 10.
  static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  return count;
}
Sint64 SDLCALL StringSize(SDL_RWops* stream) {
  return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}
// Only the position at the end, where every write goes.
Sint64 SDLCALL SeekInString(SDL_RWops* stream, Sint64 offset, int whence) {
  // With 100 bytes written, offset 0 from the current position or the end and offset 100 from the
  // start all answer 100; offset 8 from the start fails with -1.
  Sint64 size = StringSize(stream);
  if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
  if (whence == RW_SEEK_SET && offset == size) return size;
  return SDL_SetError("a screenshot is written straight through");
}
size_t SDLCALL ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees only the stream; the string belongs to ScreenshotPng, which still has to return it.
int SDLCALL CloseString(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

Window::Window(const WindowSettings& settings) : settings_(settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(std::string("no display: ") + SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  // A driver named in SDL_VIDEODRIVER was asked for, so it passes even if off screen. The null
  // test must precede IsOffscreen, which builds a string_view from the pointer.
  if (!settings.allowOffscreen && !SDL_getenv("SDL_VIDEODRIVER") && driver && IsOffscreen(driver)) {
    // A constructor that throws gets no destructor call, so the subsystem is released here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(std::string("no display: none to open a window on (SDL would draw off screen with its \"") +
                      driver + "\" driver, where nobody sees the game); set DISPLAY or WAYLAND_DISPLAY");
  }
  // SDL's 2D drawing tests no depth nor stencil: a window without those buffers spares a software GL
  // keeping them with every tile it rasterizes (a tenth of a board's frame there).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // SDL reads these attributes when it creates a GL window, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.visible ? 0 : SDL_WINDOW_HIDDEN);
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
  // A texture takes its scaling filter from this hint when it is created, so it is set before the
  // renderer exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  renderer_ = CreatePreferredRenderer(window_, rendererFlags);
  // With -1 SDL takes the first driver that supports the flags. The software attempt after it
  // drops the vsync request along with acceleration.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    throw WindowError(std::string("cannot draw in the window: ") + SDL_GetError());
  }
  // Applies to fills and lines; a texture has a blend mode of its own.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Refit();
}

Window::~Window() {
  // The renderer draws into the window, so it goes first, and the video subsystem goes last.
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Refit() {
  int width = 0, height = 0;
  // Output pixels, not window points, because the letterbox is used in the renderer's units.
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  letterbox_ = Letterbox::Fit(settings_.boardSize, {static_cast<float>(width), static_cast<float>(height)});
}

// Mouse events come in window points; the renderer draws in output pixels (they differ on high-DPI screens).
Vec2 Window::PointerOf(int x, int y) const {
  int points = 0, pixels = 0, unused = 0;
  SDL_GetWindowSize(window_, &points, &unused);
  SDL_GetRendererOutputSize(renderer_, &pixels, &unused);
  // A window 540 points wide with 1080 output pixels has density 2, so a mouse at (100, 50)
  // becomes (200, 100) before the letterbox maps it. The width's ratio serves both axes, and a
  // width of zero counts as density 1.
  float density = points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
  return letterbox_.ToBoard({static_cast<float>(x) * density, static_cast<float>(y) * density});
}

void WindowEvents::FeedTo(Input& input) const {
  for (const PointerAction& action : pointer) {
    if (action.kind == PointerAction::Kind::Down) input.PointerDown(action.position);
    if (action.kind == PointerAction::Kind::Move) input.PointerMove(action.position);
    if (action.kind == PointerAction::Kind::Up) input.PointerUp(action.position);
  }
  // Back follows all of the poll's pointer actions, wherever it fell among them. An unset
  // pointerOver means no news, so the input is not told anything.
  if (back) input.PressBack();
  if (pointerOver) input.SetPointerOver(*pointerOver);
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// Full screen at the desktop's size: no mode change, and the board is fitted to it again. Back in a
// window, the window takes its size from before, which not every window manager gives back.
void Window::ToggleFullscreen() {
  if (fullscreen()) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowedSize_[0], windowedSize_[1]);
  } else {
    // The size must be read before the switch; afterwards it would be the desktop's.
    SDL_GetWindowSize(window_, &windowedSize_[0], &windowedSize_[1]);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  // Fits at once, so drawing before the next Poll already uses the new size.
  Refit();
}

void Window::OnKey(const SDL_KeyboardEvent& key, WindowEvents& events) {
  SDL_Keycode code = key.keysym.sym;
  if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) events.back = true;
  if (key.repeat) return;  // a held key acts once
  bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  // Stays below the repeat test, or holding the keys would flip the window back and forth.
  if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) ToggleFullscreen();
  if (code == SDLK_SPACE && !leftHeld_) events.swap = true;
  if (code == SDLK_p) events.pause = true;
}

// Empties the queue into a fresh result. Flags merge, so two presses of space in one poll ask for
// one swap, and pointerOver keeps the last value, while pointer actions are all kept in order.
WindowEvents Window::Poll() {
  WindowEvents events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        events.quit = true;
        break;
      case SDL_WINDOWEVENT:
        // Refits in the middle of the queue, so mouse events after the resize are mapped with the
        // new letterbox.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Refit();
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focusLost = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.focusGained = true;
        if (event.window.event == SDL_WINDOWEVENT_ENTER) events.pointerOver = true;
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) events.pointerOver = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          // Set while the queue is read, so a right click queued after this press no longer swaps.
          leftHeld_ = true;
          events.pointer.push_back({PointerAction::Kind::Down, PointerOf(event.button.x, event.button.y)});
        }
        if (event.button.button == SDL_BUTTON_RIGHT && !leftHeld_) events.swap = true;
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
          leftHeld_ = false;
          events.pointer.push_back({PointerAction::Kind::Up, PointerOf(event.button.x, event.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        // Motion also counts as the mouse being inside, without waiting for an enter event.
        events.pointerOver = true;
        events.pointer.push_back({PointerAction::Kind::Move, PointerOf(event.motion.x, event.motion.y)});
        break;
      case SDL_KEYDOWN:
        OnKey(event.key, events);
        break;
      default:
        break;
    }
  }
  return events;
}

void Window::Present() { SDL_RenderPresent(renderer_); }

std::string Window::ScreenshotPng() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface);
  if (!surface) throw WindowError(std::string("screenshot: ") + SDL_GetError());
  // Null reads the whole output. SDL does not keep the back buffer's contents valid after a
  // present, hence the call before Present.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) != 0)
    throw WindowError(std::string("screenshot: ") + SDL_GetError());
  // Encoded in memory: the program writes the file, so that it can check every write and where it goes.
  std::string png;
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) throw WindowError(std::string("screenshot: ") + SDL_GetError());
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = StringSize;
  stream->seek = SeekInString;
  stream->read = ReadNothing;
  stream->write = AppendToString;
  stream->close = CloseString;
  stream->hidden.unknown.data1 = &png;
  // The final 1 makes SDL_image close the stream, which runs CloseString, so it is not freed here.
  if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0)
    throw WindowError(std::string("screenshot: cannot encode the picture: ") + IMG_GetError());
  return png;
}

}  // namespace eng::sdl
