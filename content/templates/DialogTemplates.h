#pragma once
// The dialog templates, one per dialog type, and the manager's table of them.
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace content {

inline constexpr const char* kPauseDialog = "PauseDialog";
inline constexpr const char* kYesNoDialog = "YesNoDialog";
inline constexpr const char* kOkDialog = "OkDialog";
inline constexpr const char* kCompleteDialog = "CompleteDialog";
inline constexpr const char* kQuitGameDialog = "QuitGameDialog";
inline constexpr const char* kSettingsDialog = "SettingsDialog";
inline constexpr const char* kShopDialog = "ShopDialog";
inline constexpr const char* kInviteFriendsDialog = "InviteFriendsDialog";
inline constexpr const char* kPromoteQuitDialog = "PromoteQuitDialog";
inline constexpr const char* kRateDialog = "RateDialog";

void RegisterDialogTemplates(eng::World& world);
// Template names by dialog type.
std::vector<std::string> BaseDialogs();

}  // namespace content
