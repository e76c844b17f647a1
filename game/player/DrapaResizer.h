// DrapaResizer: grows and shrinks the drapa: columns are added, copied and removed alternately at the
// right and left ends, balls go to the shortest column. Depends on DrapaBehaviour, ColumnBehaviour.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class ColumnBehaviour;
class DrapaBehaviour;

class DrapaResizer : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DrapaResizer";

    static void Reflect(engine::TypeBuilder<DrapaResizer>& b) {}

    void AddColumnsWithLength(int n, int length);
    void AddColumns(int n);
    void AddLength(int amount);
    void AddBalls(int amount);
    ColumnBehaviour* AddColumn(int length);
    ColumnBehaviour* CopyColumn();
    void RemoveColumn();
    ColumnBehaviour* GetSmallestColumn();
    void AddBallToSmallestColumn();

private:
    DrapaBehaviour* Drapa();
    ColumnBehaviour* NewColumn(int length);
};

}  // namespace drapa
