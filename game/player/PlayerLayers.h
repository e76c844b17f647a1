// PlayerLayers: the indices of the game's fixed layer names, looked up once, and the tests the
// player code makes on a touched object's layer and tag. Depends on engine/physics/PhysicsLayers.
#pragma once

#include <string_view>

namespace drapa {

struct PlayerLayers {
    static int Player();
    static int PlayerHead();
    static int PhysicalBalls();
    static int Environment();
    static int JumpArea();
    static int Obstacle();
    static int MovingObstacle();
    static int DestructibleObstacle();
    static int GlassTube();
    // Index of any of the game's layer names, -1 when unknown.
    static int Layer(std::string_view name);
};

}  // namespace drapa
