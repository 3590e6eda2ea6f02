#pragma once
// What a logging stand-in was asked, in order: written to the engine log and kept for tests to read.
#include <string>
#include <vector>

namespace eng {

class RequestLog {
 public:
  void Record(std::string request);
  const std::vector<std::string>& Requests() const { return requests_; }

 private:
  std::vector<std::string> requests_;
};

}  // namespace eng
