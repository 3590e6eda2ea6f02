#pragma once
// The engine's log: one switch for the whole program, and sinks that tests can read.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  // The game's switch: when off, nothing is written anywhere.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  // Replaces where lines go (standard error by default); an empty sink restores the default.
  static void SetSink(Sink sink);
};

// Collects every line written while it lives; restores the previous sink when it goes.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  bool wasEnabled_;
};

}  // namespace eng
