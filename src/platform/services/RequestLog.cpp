/*
 * Logs each request before moving it into the list, as the move gives up its text.
 */
#include "platform/services/RequestLog.h"

#include "platform/engine/Log.h"

namespace eng {

void RequestLog::Record(std::string request) {
  Log::Info(request);
  requests_.push_back(std::move(request));
}

}  // namespace eng
