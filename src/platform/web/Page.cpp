/*
 * Connects the game to the page's canvas and input through small JavaScript calls. Each poll
 * measures the canvas, refits the board to it, then turns the queued browser events into pointer
 * actions in board pixels and simple flags. Events cross as flat float triples of kind, x and y,
 * so both sides must agree on that layout and on the kind numbers.
 */
#include "platform/web/Page.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, orb_page_start, (), {
  globalThis.orbWeb.page.start(document.getElementById("canvas"));
});
EM_JS(void, orb_page_fit, (int* size), {
  const fitted = globalThis.orbWeb.page.fit();
  HEAP32[size >> 2] = fitted[0];
  HEAP32[(size >> 2) + 1] = fitted[1];
});
EM_JS(int, orb_page_event_count, (), { return globalThis.orbWeb.page.pending().length / 3; });
// The slice caps the copy at the count the caller sized its buffer for; a longer list would write
// past its end.
EM_JS(void, orb_page_take, (float* out, int count), {
  const events = globalThis.orbWeb.page.take();
  HEAPF32.set(events.slice(0, count * 3), out >> 2);
});
EM_JS(void, orb_page_clear, (), { globalThis.orbWeb.page.clear(); });
EM_JS(void, orb_page_fullscreen, (), { globalThis.orbWeb.page.fullscreen(); });
EM_JS(void, orb_page_finish, (), { globalThis.orbWeb.page.finish(); });
// clang-format on

// The event kinds of orb-web.js.
enum EventKind { DOWN = 0, MOVE = 1, UP = 2, BACK = 3, HIDDEN = 4, SHOWN = 5, CLOSING = 6 };

}  // namespace

namespace eng::web {

Page::Page(Vec2 boardSize) : board_(boardSize) {
  orb_page_start();
  // Fitting the board to itself gives letterbox() a usable value before the first Poll.
  letterbox_ = draw::Letterbox::Fit(board_, board_);
}

PageEvents Page::Poll() {
  int size[2] = {1, 1};
  orb_page_fit(size);
  // Refitted before the events are read, because ToBoard below converts their positions with this
  // letterbox.
  letterbox_ = draw::Letterbox::Fit(board_, {static_cast<float>(size[0]), static_cast<float>(size[1])});
  PageEvents events;
  int count = orb_page_event_count();
  std::vector<float> taken(static_cast<std::size_t>(count) * 3);
  orb_page_take(taken.data(), count);
  for (std::size_t i = 0; i + 2 < taken.size(); i += 3) {
    auto kind = static_cast<int>(taken[i]);
    Vec2 at = letterbox_.ToBoard({taken[i + 1], taken[i + 2]});
    if (kind == DOWN) events.pointer.push_back({PointerAction::Kind::Down, at});
    if (kind == MOVE) events.pointer.push_back({PointerAction::Kind::Move, at});
    if (kind == UP) events.pointer.push_back({PointerAction::Kind::Up, at});
    if (kind == BACK) events.back = true;
    if (kind == HIDDEN) events.hidden = true;
    if (kind == SHOWN) events.shown = true;
    if (kind == CLOSING) events.closing = true;
  }
  return events;
}

void Page::BeginFrame() { orb_page_clear(); }

void Page::RequestFullscreen() { orb_page_fullscreen(); }

void Page::FinishDrawing() { orb_page_finish(); }

}  // namespace eng::web
