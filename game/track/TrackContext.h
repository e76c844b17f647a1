// TrackContext: how track objects reach what they react to: the current level's drapa (through the
// level controller, without logging when there is none), the tuned switches, the haptics, and the
// test of a touching collider's layer. Depends on LevelController, DrapaBehaviour, PreLoader.
#pragma once

#include <string_view>

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace drapa {

class DrapaBehaviour;
class LevelController;

struct TrackContext {
    // The scene's level controller, or null (looked up again only while it is missing).
    static LevelController* Controller();
    // LevelController.CurrentLevel.Drapa, or null when any link is missing.
    static DrapaBehaviour* CurrentDrapa();
    // The layer index of one of the game's layer names (-1 when unknown).
    static int Layer(std::string_view name);
    // The object of a touching collider is on that layer.
    static bool IsOnLayer(const engine::GameObject* other, std::string_view layer);
    // Haptics by type name ("LightImpact", "MediumImpact"); skipped without a haptic manager.
    static void Vibrate(std::string_view haptic);
};

}  // namespace drapa
