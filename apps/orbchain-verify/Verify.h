#pragma once
// The verifier program: ledgers in, a line (or a JSON object) per entry and an exit code out.
#include <iosfwd>
#include <string>
#include <vector>

namespace verify {

enum ExitCode : int {
  kExitAllVerified = 0,
  kExitNotAllVerified = 1,  // an entry mismatched or could not be verified, a line is missing, a ledger unread
  kExitUsage = 2,
};

// `args` are the arguments after the program name.
int RunVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string VerifyUsage();

}  // namespace verify
