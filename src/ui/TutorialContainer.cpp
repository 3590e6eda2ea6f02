/*
 * Opening stops the game clock and builds the tutorial once; Next walks its pages and, after the
 * last, Close restarts the clock and destroys it.
 */
#include "ui/TutorialContainer.h"

#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "progress/CProtectedPrefs.h"
#include "shell/Sound.h"

namespace Brivel::ui {

bool TutorialContainer::OpenFirstTime() {
  if (!CProtectedPrefs::HasStore() || CProtectedPrefs::Store().GetInt(kFirstTutorialKey, 0) != 0) return false;
  // Stored before opening, so the next call returns false.
  CProtectedPrefs::Store().SetInt(kFirstTutorialKey, 1);
  Open();
  return true;
}

void TutorialContainer::Open() {
  eng::Time::SetTimeScale(0);
  if (tutorial_) return;
  if (!world().HasTemplate(kResource)) return;
  tutorial_ = &world().Instantiate(kResource, &transform());
}

void Tutorial::Next() {
  Sound::PlayButton(Sound::Button::Default, 0.5f);
  // With 4 pages, page 3 gives 3 + 1 >= 4 and closes; an empty list closes at once.
  if (page + 1 >= static_cast<int>(pages.size())) {
    Close();
    return;
  }
  ShowPage(page + 1);
}

void Tutorial::Close() {
  eng::Time::SetTimeScale(1);
  world().Destroy(gameObject());
}

void Tutorial::ShowPage(int index) {
  page = index;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == index);
}

}  // namespace Brivel::ui
