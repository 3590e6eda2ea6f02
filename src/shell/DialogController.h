#pragma once
// The dialog manager: makes a fresh dialog from its template per request, decides by the show mode
// what becomes of the one in front, and brings back a hidden dialog when the ones above it close.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/Dialog.h"
#include "shell/DialogType.h"

namespace Brivel {

class DialogController : public eng::Component {
 public:
  static DialogController* instance;

  eng::Ref<Dialog> current;
  std::vector<std::string> baseDialogs;   // template names by DialogType; empty for none
  std::vector<eng::Ref<Dialog>> dialogs;  // registered open dialogs, oldest first

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // A new, unshown copy of the type's template; null (with an error logged) when there is none.
  Dialog* GetDialog(DialogType type);
  void ShowDialog(Dialog* dialog, DialogShow mode);
  void ShowDialog(DialogType type, DialogShow mode);
  // An empty title or content empties that text.
  void ShowYesNoDialog(std::string_view title, std::string_view content, std::function<void()> yesListener,
                       std::function<void()> noListener, DialogShow mode);
  void ShowOkDialog(std::string_view title, std::string_view content, std::function<void()> okListener,
                    DialogShow mode);
  void CloseCurrentDialog();
  void CloseDialog(DialogType type);
  bool IsDialogShowing() const { return static_cast<bool>(current); }
  bool IsDialogShowing(DialogType type) const;

 private:
  void Register(Dialog& dialog);
  void OnDialogClosed(Dialog& dialog);
  bool listening_ = false;
};

}  // namespace Brivel
