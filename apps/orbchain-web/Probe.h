#pragma once
// What the page's tests look at besides the pixels: where the board's balls, paths, cannon and labels
// are drawn on the canvas, the cannon's aim, shots and loaded balls, as one JSON text (orbchain_probe() from
// the page's JavaScript). Read only; it changes nothing in the world.
#include <string>

#include "platform/draw/Letterbox.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessDriver.h"

namespace webgame {

std::string ProbeJson(eng::HeadlessDriver& driver, const eng::draw::Letterbox& letterbox);

// The world the page's probe reads, for the page's life; set once the game has started.
void SetProbed(eng::HeadlessDriver* driver, const eng::draw::Letterbox* letterbox);

}  // namespace webgame
