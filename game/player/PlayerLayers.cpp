// PlayerLayers: cached layer indices from the engine's default layer names.
#include "game/player/PlayerLayers.h"

#include "engine/physics/PhysicsLayers.h"

namespace drapa {

namespace {
// Resolves the game's layer names to indices through one shared table built on first use. The
// named accessors keep their result in a function-local static, so each looks its name up once,
// while Layer asks the table on every call.
const engine::PhysicsLayers& Names() {
    static const engine::PhysicsLayers layers;
    return layers;
}
// Does the lookup only; the caller's static keeps the result, so a -1 for an unknown name would
// stay for the whole run.
int Cached(const char* name) {
    return Names().NameToLayer(name);
}
}  // namespace

int PlayerLayers::Layer(std::string_view name) {
    return Names().NameToLayer(name);
}
int PlayerLayers::Player() {
    static const int l = Cached("Player");
    return l;
}
int PlayerLayers::PlayerHead() {
    static const int l = Cached("PlayerHead");
    return l;
}
int PlayerLayers::PhysicalBalls() {
    // The layer name has a space that the method name lacks.
    static const int l = Cached("Physical Balls");
    return l;
}
int PlayerLayers::Environment() {
    static const int l = Cached("Environment");
    return l;
}
int PlayerLayers::JumpArea() {
    static const int l = Cached("JumpArea");
    return l;
}
int PlayerLayers::Obstacle() {
    static const int l = Cached("Obstacle");
    return l;
}
int PlayerLayers::MovingObstacle() {
    static const int l = Cached("Moving Obstacle");
    return l;
}
int PlayerLayers::DestructibleObstacle() {
    static const int l = Cached("DestructibleObstacle");
    return l;
}
int PlayerLayers::GlassTube() {
    static const int l = Cached("GlassTube");
    return l;
}

}  // namespace drapa
