/*
 * Shows one tab at a time: Select plays the click and hands over to Show, which checks the index
 * and switches contents and markers together.
 */
#include "ui/TabStrip.h"

#include "platform/engine/SceneObject.h"
#include "shell/Sound.h"

namespace Brivel::ui {
namespace {
void ShowOnly(const std::vector<eng::Ref<eng::SceneObject>>& objects, int shown) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i]) objects[i]->SetActive(static_cast<int>(i) == shown);
}
}  // namespace

void TabStrip::Select(int tab) {
  Sound::PlayButton(Sound::Button::Default, 0.5f);
  Show(tab);
}

void TabStrip::Show(int tab) {
  // A refused index leaves the current tab showing.
  if (tab < 0 || tab >= static_cast<int>(contents.size())) return;
  currentTab = tab;
  ShowOnly(contents, tab);
  ShowOnly(markers, tab);
}

}  // namespace Brivel::ui
