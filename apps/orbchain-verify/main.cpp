// orbchain-verify: re-simulates the matches of ledgers and says of each whether it is what its line reports.
#include <iostream>
#include <string>
#include <vector>

#include "orbchain-verify/Verify.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return verify::RunVerify(args, std::cout, std::cerr);
}
