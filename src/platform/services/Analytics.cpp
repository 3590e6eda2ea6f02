#include "platform/services/Analytics.h"

namespace eng {
namespace {
// Not owned: it must stay alive until another is set.
Analytics* g_analytics = nullptr;
}

Analytics& Analytics::Instance() {
  static LoggingAnalytics standIn;
  return g_analytics ? *g_analytics : standIn;
}

void Analytics::SetInstance(Analytics* analytics) { g_analytics = analytics; }

void LoggingAnalytics::CheckDependencies(std::function<void(DependencyStatus)> onChecked) {
  log_.Record("analytics: dependency check: available");
  // Calling an empty std::function would throw.
  if (onChecked) onChecked(DependencyStatus::Available);
}

void LoggingAnalytics::SetCollectionEnabled(bool enabled) {
  log_.Record(enabled ? "analytics: data collection on" : "analytics: data collection off");
}

}  // namespace eng
