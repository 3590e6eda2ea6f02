#pragma once
// The game parameters a tournament match starts with, read as the match entry reads them.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Brivel {

// A game parameter that is missing or does not read as a decimal integer; names the parameter.
class MatchParameterError : public std::runtime_error {
 public:
  MatchParameterError(std::string parameter, const std::string& message)
      : std::runtime_error(message), parameter_(std::move(parameter)) {}
  const std::string& parameter() const { return parameter_; }

 private:
  std::string parameter_;
};

// A decimal integer with an optional sign and surrounding blanks that fits 32 bits, or none.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view text);

// The named parameter as a decimal integer; throws MatchParameterError when it is missing or is not one.
std::int32_t ReadGameParameter(const std::map<std::string, std::string>& gameParams, const std::string& name);

}  // namespace Brivel
