// TrackFixture: the player's drapa fixture plus what track objects reach it through: a level
// manager that is playing, a level object with its LevelBehaviour and a level controller whose
// current level it is; fresh configuration records and preferences; and small builders for gates.
// Depends on the player fixture, the flow and track code.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Random.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelController.h"
#include "game/generation/DifficultyConfig.h"
#include "game/track/MultiplierBehaviour.h"
#include "platform/PreLoader.h"
#include "tests/game/player/DrapaFixture.h"

namespace drapa {

class TrackFixture : public DrapaFixture {
protected:
    void SetUp() override {
        DrapaFixture::SetUp();
        PreLoader::ResetConfigs();
        DifficultyConfig::WinRateSource = {};
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        engine::Random::Global().InitState(7);
    }
    void TearDown() override {
        PreLoader::ResetConfigs();
        DifficultyConfig::WinRateSource = {};
    }

    // A playing level with a drapa of width x length, built and current.
    DrapaBehaviour* MakeLevel(int width, int length) {
        lm_ = MakeLevelManager(true);
        DrapaBehaviour* d = MakeDrapa(width, length);
        auto* level = level_->AddComponent<LevelBehaviour>();
        level->Drapa = d;
        lc_ = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        lc_->CurrentLevel = level;
        test_.Step();
        return d;
    }

    // An object on the drapa centre's layer, standing in for its collider in a contact.
    engine::GameObject* Center() {
        if (!center_) {
            center_ = engine::GameObject::Create("Center");
            center_->SetLayer(PlayerLayers::Layer("PlayerCenter"));
        }
        return center_;
    }

    struct Gate {
        engine::GameObject* frame = nullptr;
        MultiplierBehaviour* gate = nullptr;
        engine::TextLabel* label = nullptr;
    };
    // group / frame / gate (with a label), as the gate pieces lay them out.
    Gate MakeGate(engine::GameObject* group, bool isWidth, bool singular = false) {
        Gate g;
        g.frame = engine::GameObject::Create("Frame", group->transform());
        g.frame->SetActive(false);  // the gate wakes once wired, as a copied piece does
        engine::GameObject* go = engine::GameObject::Create("Gate", g.frame->transform());
        engine::GameObject* text = engine::GameObject::Create("Text", go->transform());
        g.label = text->AddComponent<engine::TextLabel>();
        g.gate = go->AddComponent<MultiplierBehaviour>();
        g.gate->IsWidth = isWidth;
        g.gate->IsSingular = singular;
        g.gate->AmountText = g.label;
        g.frame->SetActive(true);
        return g;
    }

    static std::vector<int> Lengths(DrapaBehaviour* d) {
        std::vector<int> out;
        for (auto& c : d->LiveColumns())
            out.push_back(c->BallCount());
        return out;
    }

    LevelManager* lm_ = nullptr;
    LevelController* lc_ = nullptr;
    engine::GameObject* center_ = nullptr;
};

}  // namespace drapa
