#pragma once
// The browser program: the game in the page, the whole flow from the first scene or one match on the
// local platform, as the desktop program plays them; its options are the desktop's command line, taken
// from the page's address (?level=3&seed=7 is --level 3 --seed 7).
#include <string>
#include <vector>

namespace webgame {

// The page's query (location.search) as command-line arguments: each key=value pair is --key value, a
// key alone --key; values are decoded from the address's escapes.
std::vector<std::string> ArgumentsFromQuery(const std::string& query);

// Starts the game in the page's loop; returns at once, the browser drives the frames.
void StartWebGame();

}  // namespace webgame
