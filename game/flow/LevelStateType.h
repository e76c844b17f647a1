// LevelStateType: where the current level stands. Depends on the engine's enum names for content.
#pragma once

#include "engine/core/FieldCodec.h"

namespace drapa {

enum class LevelStateType : int { Playing = 0, Paused = 1, Won = 2, Lost = 3, NotPlaying = 4 };

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::LevelStateType> {
    static constexpr bool kDefined = true;
    static constexpr std::pair<drapa::LevelStateType, const char*> kValues[] = {
        {drapa::LevelStateType::Playing, "Playing"},
        {drapa::LevelStateType::Paused, "Paused"},
        {drapa::LevelStateType::Won, "Won"},
        {drapa::LevelStateType::Lost, "Lost"},
        {drapa::LevelStateType::NotPlaying, "NotPlaying"}};
};
