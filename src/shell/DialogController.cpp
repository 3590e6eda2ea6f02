/*
 * Makes a copy of a dialog's template, applies the show mode to the dialog in front, then lists
 * and shows the copy. The close path returns through the listener added by Register:
 * OnDialogClosed unlists the dialog and makes the last one left current again. The list holds
 * hidden dialogs as well as visible ones, and its order decides which comes back. A scene load
 * empties it while the controller is enabled.
 */
#include "shell/DialogController.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "shell/OkDialog.h"
#include "shell/Texts.h"
#include "shell/YesNoDialog.h"

namespace Brivel {

DialogController* DialogController::instance = nullptr;

namespace {
void WriteText(const eng::Ref<eng::SceneObject>& label, std::string_view text) {
  if (label) SetText(*label, text);
}
}  // namespace

void DialogController::Awake() { instance = this; }

void DialogController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DialogController::OnEnable() {
  if (listening_) return;
  listening_ = true;
  // The dialogs of the old scene are gone with it.
  world().OnSceneLoaded(*this, [this](int) {
    if (isActiveAndEnabled()) dialogs.clear();
  });
}

Dialog* DialogController::GetDialog(DialogType type) {
  auto index = static_cast<std::size_t>(type);
  // A negative type has become a huge index and fails the size test, which must come before the
  // list is read.
  if (index >= baseDialogs.size() || baseDialogs[index].empty() || !world().HasTemplate(baseDialogs[index])) {
    eng::Log::Error("DialogController: no dialog template for type " + std::to_string(index));
    return nullptr;
  }
  eng::SceneObject& copy = world().Instantiate(baseDialogs[index], transform().position(), transform().rotation());
  Dialog* dialog = copy.GetComponent<Dialog>();
  if (!dialog) {
    eng::Log::Error("DialogController: template \"" + baseDialogs[index] + "\" holds no dialog");
    world().DestroyNow(copy);
    return nullptr;
  }
  // Replaces whatever type the template carries, since CloseDialog and IsDialogShowing match on
  // it.
  dialog->dialogType = type;
  return dialog;
}

void DialogController::ShowDialog(DialogType type, DialogShow mode) { ShowDialog(GetDialog(type), mode); }

void DialogController::ShowDialog(Dialog* dialog, DialogShow mode) {
  if (!dialog) return;
  if (Dialog* front = current.get()) {
    switch (mode) {
      case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
        // GetDialog has already put the copy in the scene, so it is removed; the caller's pointer
        // is dead afterwards.
        world().DestroyNow(dialog->gameObject());
        return;
      case DialogShow::REPLACE_ALL: {
        auto listed = dialogs;  // a close may complete at once and change the list
        for (const eng::Ref<Dialog>& open : listed)
          if (open) open->Close();
        // Dialogs still playing their close animation leave the list now, so none of them can
        // become current when a later one closes.
        dialogs.clear();
        break;
      }
      case DialogShow::REPLACE_CURRENT:
        front->Close();
        break;
      case DialogShow::INACTIVE_CURRENT:
        front->Hide();
        break;
      case DialogShow::OVER_CURRENT:
      case DialogShow::SHOW_INACTIVE:
        break;
    }
  }
  // Set after the switch: a dialog without an animator completes its close at once, and
  // OnDialogClosed may have pointed current at an older one.
  current = dialog;
  // A returning dialog is still listed and has its listener; registering it again would handle its
  // close twice.
  if (mode == DialogShow::SHOW_INACTIVE) {
    dialog->Show();
    return;
  }
  Register(*dialog);
  dialog->Show();
}

void DialogController::Register(Dialog& dialog) {
  eng::Ref<DialogController> self(this);
  dialog.onDialogOpened.AddListener([](Dialog&) {});
  dialog.onDialogClosed.AddListener([self](Dialog& closed) {
    if (self) self->OnDialogClosed(closed);
  });
  dialogs.emplace_back(&dialog);
}

void DialogController::OnDialogClosed(Dialog& dialog) {
  std::erase_if(dialogs, [&](const eng::Ref<Dialog>& listed) { return listed.Peek() == &dialog; });
  if (dialogs.empty()) return;  // `current` goes with the closed dialog's object
  eng::Ref<Dialog> last = dialogs.back();
  current = last;
  // With Pause hidden under YesNo the list is Pause, YesNo; closing YesNo leaves Pause, which is
  // inactive and so is shown again.
  if (last && !last->gameObject().activeSelf()) ShowDialog(last.get(), DialogShow::SHOW_INACTIVE);
}

void DialogController::ShowYesNoDialog(std::string_view title, std::string_view content,
                                       std::function<void()> yesListener, std::function<void()> noListener,
                                       DialogShow mode) {
  auto* dialog = dynamic_cast<YesNoDialog*>(GetDialog(DialogType::YesNo));
  if (!dialog) return;
  WriteText(dialog->title, title);
  WriteText(dialog->message, content);
  dialog->onYesClick = std::move(yesListener);
  dialog->onNoClick = std::move(noListener);
  ShowDialog(dialog, mode);
}

void DialogController::ShowOkDialog(std::string_view title, std::string_view content, std::function<void()> okListener,
                                    DialogShow mode) {
  auto* dialog = dynamic_cast<OkDialog*>(GetDialog(DialogType::Ok));
  if (!dialog) return;
  WriteText(dialog->title, title);
  WriteText(dialog->message, content);
  dialog->onOkClick = std::move(okListener);
  ShowDialog(dialog, mode);
}

void DialogController::CloseCurrentDialog() {
  if (current) current->Close();
}

void DialogController::CloseDialog(DialogType type) {
  if (current && current->dialogType == type) current->Close();
}

// A hidden dialog stays listed but its object is inactive, so it counts as not showing.
bool DialogController::IsDialogShowing(DialogType type) const {
  auto found = std::find_if(dialogs.begin(), dialogs.end(),
                            [&](const eng::Ref<Dialog>& listed) { return listed && listed->dialogType == type; });
  return found != dialogs.end() && (*found)->gameObject().activeInHierarchy();
}

}  // namespace Brivel
