#include "host/SaveBeforeReport.h"

#include "platform/store/KeyValueStore.h"

namespace host {

void SaveBeforeReport::ReportMatchScore(std::int32_t score) {
  store_.Flush();
  platform_.ReportMatchScore(score);
}

}  // namespace host
