#pragma once
// The analytics service: a dependency check, then collection is switched on.
#include <functional>

#include "platform/services/RequestLog.h"

namespace eng {

enum class DependencyStatus { Available, Unavailable };

class Analytics {
 public:
  virtual ~Analytics() = default;
  // onChecked runs on the main thread once the check ends, whatever its result.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> onChecked) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;

  // The service the game talks to: the one set, else a logging stand-in. Null restores the stand-in.
  static Analytics& Instance();
  static void SetInstance(Analytics* analytics);
};

// Answers "available" at once, on the calling thread.
class LoggingAnalytics final : public Analytics {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> onChecked) override;
  void SetCollectionEnabled(bool enabled) override;
  const std::vector<std::string>& Requests() const { return log_.Requests(); }

 private:
  RequestLog log_;
};

}  // namespace eng
