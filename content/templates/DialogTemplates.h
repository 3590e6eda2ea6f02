#pragma once
// The dialog templates: pause, yes/no, ok and the match result, and the manager's table of them.
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace content {

inline constexpr const char* kPauseDialog = "PauseDialog";
inline constexpr const char* kYesNoDialog = "YesNoDialog";
inline constexpr const char* kOkDialog = "OkDialog";
inline constexpr const char* kCompleteDialog = "CompleteDialog";

void RegisterDialogTemplates(eng::World& world);
// Template names by dialog type, empty where the game has no such dialog yet.
std::vector<std::string> BaseDialogs();

}  // namespace content
