#pragma once
// The system's web browser.
#include <string>
#include <string_view>

#include "platform/services/RequestLog.h"

namespace eng {

class SystemBrowser {
 public:
  virtual ~SystemBrowser() = default;
  // Opens http and https addresses only; anything else is refused with a warning naming it.
  bool OpenUrl(std::string_view url);

  // The browser the game talks to: the one set, else a logging stand-in. Null restores the stand-in.
  static SystemBrowser& Instance();
  static void SetInstance(SystemBrowser* browser);

 protected:
  // Receives only addresses OpenUrl has accepted.
  virtual void Open(const std::string& url) = 0;
};

// A web address with no blanks or control characters, which a browser can be handed safely.
bool IsWebAddress(std::string_view url);

class LoggingSystemBrowser final : public SystemBrowser {
 public:
  const std::vector<std::string>& Requests() const { return log_.Requests(); }

 protected:
  void Open(const std::string& url) override;

 private:
  RequestLog log_;
};

}  // namespace eng
