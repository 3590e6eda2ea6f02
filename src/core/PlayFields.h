#pragma once
// The play fields a level's "quad" may name. The content registers one template under each of these
// names; the loader refuses any other name, since "quad" is instantiated as a template.
#include <array>
#include <string_view>

namespace Brivel::PlayFields {

inline constexpr const char* kMeadow = "Quad_Meadow";
inline constexpr const char* kLagoon = "Quad_Lagoon";
inline constexpr const char* kDune = "Quad_Dune";
inline constexpr const char* kNight = "Quad_Night";
inline constexpr const char* kEmber = "Quad_Ember";

inline constexpr std::array<std::string_view, 5> kNames = {kMeadow, kLagoon, kDune, kNight, kEmber};

}  // namespace Brivel::PlayFields
