// orbchain-levels FILE|FOLDER...: checks level files; see RunChecker.
#include <iostream>
#include <string>
#include <vector>

#include "orbchain-levels/LevelCheck.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return levels::RunChecker(args, std::cout, std::cerr);
}
