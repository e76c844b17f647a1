// LevelInfo: the level number of a generated level object, set once by level assembly.
// Depends on engine/core.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace drapa {

class LevelInfo : public engine::Component {
public:
    static constexpr const char* kTypeName = "LevelInfo";

    int Level() const { return level; }
    void SetLevel(int value) { level = value; }

    static void Reflect(engine::TypeBuilder<LevelInfo>& b) { b.Field("Level", &LevelInfo::level); }

private:
    int level = 0;
};

}  // namespace drapa
