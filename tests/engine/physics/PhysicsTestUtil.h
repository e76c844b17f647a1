// PhysicsTestUtil: a server with gravity and the desktop step, plus a recorder of the contact events
// of each step, so tests read phase sequences instead of poking at pair lists.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsServer.h"

namespace physics_test {

using namespace engine;

struct ServerFixture {
    PhysicsServer server;
    std::vector<ContactEvent> heard;  // what the listener was told during the last step

    ServerFixture() {
        server.SetFixedStep(0.02f);
        server.SetGravity({0.0f, -9.81f, 0.0f});
        server.SetContactListener([this](const ContactEvent& e) { heard.push_back(e); });
    }

    void StepOnce() {
        heard.clear();
        server.StepFixed();
    }

    // Events of the last step that involve both shapes (either order), in step order.
    std::vector<ContactEvent> Between(ShapeId a, ShapeId b) const {
        std::vector<ContactEvent> out;
        for (const ContactEvent& e : heard) {
            if ((e.shapeA == a && e.shapeB == b) || (e.shapeA == b && e.shapeB == a)) out.push_back(e);
        }
        return out;
    }
    bool Names(ShapeId s) const {
        return std::any_of(heard.begin(), heard.end(),
                           [s](const ContactEvent& e) { return e.shapeA == s || e.shapeB == s; });
    }

    ShapeId StaticBox(glm::vec3 position, glm::vec3 half, int layer = 0, bool trigger = false) {
        ShapeDesc d;
        d.geometry = ShapeGeometry::Box(half);
        d.layer = layer;
        d.isTrigger = trigger;
        const ShapeId s = server.CreateShape(d);
        server.SetShapePose(s, position, glm::quat(1, 0, 0, 0));
        return s;
    }
    ShapeId LooseShape(const ShapeGeometry& g, glm::vec3 position, bool trigger, int layer = 0) {
        ShapeDesc d;
        d.geometry = g;
        d.layer = layer;
        d.isTrigger = trigger;
        const ShapeId s = server.CreateShape(d);
        server.SetShapePose(s, position, glm::quat(1, 0, 0, 0));
        return s;
    }
    BodyId DynamicSphere(glm::vec3 position, float radius, ShapeId* shapeOut = nullptr, int layer = 0) {
        BodyDesc b;
        b.position = position;
        const BodyId body = server.CreateBody(b);
        ShapeDesc d;
        d.geometry = ShapeGeometry::Sphere(radius);
        d.layer = layer;
        const ShapeId s = server.CreateShape(d, body);
        if (shapeOut) *shapeOut = s;
        return body;
    }
};

// The phase of the one event between two shapes in the last step, or none.
inline const char* PhaseName(const std::vector<ContactEvent>& events) {
    if (events.empty()) return "-";
    if (events.size() > 1) return "many";
    switch (events.front().phase) {
        case ContactPhase::Begin:
            return "B";
        case ContactPhase::Stay:
            return "S";
        case ContactPhase::End:
            return "E";
    }
    return "?";
}

}  // namespace physics_test
