/*
 * Flushes the store ahead of each score and passes the score on only when the flush raised no
 * StoreError.
 */
#include "host/SaveBeforeReport.h"

#include "platform/store/KeyValueStore.h"

namespace host {

void SaveBeforeReport::ReportMatchScore(std::int32_t score) {
  try {
    store_.Flush();
  } catch (const eng::StoreError& error) {
    failure_ =
        "score " + std::to_string(score) + " not reported, as the store could not be saved first: " + error.what();
    return;
  }
  platform_.ReportMatchScore(score);
}

}  // namespace host
