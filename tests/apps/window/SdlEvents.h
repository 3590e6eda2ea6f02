/*
 * Builds SDL events by hand and pushes them on SDL's queue, from which the running window loop
 * takes them like real input. Positions are rounded to whole pixels on the way.
 */
#pragma once
// Input put in the window's event queue as the display system would deliver it: window pixels, origin
// top-left.
#include <SDL.h>

#include <cmath>

#include "platform/engine/Math.h"

namespace window_test {

// Rounds to the nearest pixel, where a plain cast would cut off: 269.6 becomes 270, not 269.
inline int Pixel(float at) { return static_cast<int>(std::lround(at)); }

inline void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

// SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP.
inline void PushButton(Uint32 type, eng::Vec2 at, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = Pixel(at.x);
  event.button.y = Pixel(at.y);
  SDL_PushEvent(&event);
}

// Both events are queued at once, so the loop can take press and release before the same drawn
// frame.
inline void PushClick(eng::Vec2 at, Uint8 button = SDL_BUTTON_LEFT) {
  PushButton(SDL_MOUSEBUTTONDOWN, at, button);
  PushButton(SDL_MOUSEBUTTONUP, at, button);
}

inline void PushMotion(eng::Vec2 at) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = Pixel(at.x);
  event.motion.y = Pixel(at.y);
  SDL_PushEvent(&event);
}

inline void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace window_test
