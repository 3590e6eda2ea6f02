// orbchain-web: the game in a browser page (index.html), driven by the page's animation frames.
#include "orbchain-web/WebGame.h"

int main() {
  webgame::StartWebGame();
  return 0;
}
