// SoundType: the game's sound effects by meaning, with the values content files store, and their
// names for callers that name a sound as text (the player code). Depends on the field codecs.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace drapa {

enum class SoundType {
    DestroyBall = 0,
    CollectBall = 1,
    PositiveGate = 2,
    NegativeGate = 3,
    CollectGem = 4,
    Jump = 5,
    RaiseBarrier = 6,
    HitBadObstacle = 7,
    NormalButton = 8,
    BarFill = 9,
    GetBigger = 10,
    Die = 11,
    Highlight = 12,
    BallCollide = 13,
};

// "DestroyBall" -> SoundType::DestroyBall; nothing for a name that is not one.
std::optional<SoundType> ParseSoundType(std::string_view name);
// The name of a value; "unknown" outside the enumeration.
const char* GetSoundTypeName(SoundType type);

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::SoundType> {
    static constexpr bool kDefined = true;
    using S = drapa::SoundType;
    static constexpr std::pair<S, const char*> kValues[] = {
        {S::DestroyBall, "DestroyBall"},   {S::CollectBall, "CollectBall"},
        {S::PositiveGate, "PositiveGate"}, {S::NegativeGate, "NegativeGate"},
        {S::CollectGem, "CollectGem"},     {S::Jump, "Jump"},
        {S::RaiseBarrier, "RaiseBarrier"}, {S::HitBadObstacle, "HitBadObstacle"},
        {S::NormalButton, "NormalButton"}, {S::BarFill, "BarFill"},
        {S::GetBigger, "GetBigger"},       {S::Die, "Die"},
        {S::Highlight, "Highlight"},       {S::BallCollide, "BallCollide"},
    };
};
