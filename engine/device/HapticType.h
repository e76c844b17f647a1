// HapticType: the typed haptics the game asks for, with the values its records store.
// Depends on nothing.
#pragma once

namespace engine {

enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

// "LightImpact" etc.; "unknown" for a value outside the enumeration.
const char* GetHapticTypeName(HapticType type);

}  // namespace engine
