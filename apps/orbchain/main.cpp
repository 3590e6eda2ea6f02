/*
 * Hands RunDesktop the arguments after the program name and a start time taken first.
 */
#include <chrono>
#include <iostream>

#include "orbchain/DesktopGame.h"

int main(int argc, char** argv) {
  auto launched = std::chrono::steady_clock::now();
  return desktop::RunDesktop(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, launched);
}
