/*
 * Sends each line through one process-wide switch, then to one replaceable sink or, when none is
 * set, to standard error. LogCapture works through the same two globals: it turns the switch on,
 * installs a sink that appends to its own list, and puts the earlier switch setting back at the
 * end.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace eng {
namespace {
bool g_enabled = true;
Log::Sink g_sink;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  if (!g_enabled) return;
  if (g_sink) {
    g_sink(level, line);
    return;
  }
  // A string_view need not end in a null, so the precision bounds what is printed.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

void Log::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Log::IsEnabled() { return g_enabled; }
void Log::SetSink(Sink sink) { g_sink = std::move(sink); }

LogCapture::LogCapture() : wasEnabled_(Log::IsEnabled()) {
  Log::SetEnabled(true);
  Log::SetSink([this](LogLevel level, std::string_view line) { lines_.push_back({level, std::string(line)}); });
}

LogCapture::~LogCapture() {
  Log::SetSink({});
  Log::SetEnabled(wasEnabled_);
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const Line& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace eng
