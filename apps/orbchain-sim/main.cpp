// orbchain-sim: plays one headless match and prints its result as one JSON line.
#include <iostream>
#include <string>
#include <vector>

#include "orbchain-sim/Sim.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return sim::RunSim(args, std::cout, std::cerr);
}
