// DrapaFixture: a test world with a ball template, a column template with its head, and helpers that
// build a drapa of W columns x L balls under a level object and a level manager, for the player's
// suites. Depends on the player code and the test kit.
#pragma once

#include <gtest/gtest.h>

#include "core/SimplePool.h"
#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaController.h"
#include "game/player/DrapaPositioner.h"
#include "game/player/DrapaResizer.h"
#include "game/player/HeadBehaviour.h"
#include "game/player/PhysicalBallBehaviour.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerServices.h"
#include "tests/testkit/TestWorld.h"

namespace drapa {

class DrapaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAll();
        SimplePool::Reset();
        PlayerServices::Reset();
        ball_ = test_.world().CreateTemplate("Ball");
        ball_->SetTag("Ball");
        ball_->SetLayer(PlayerLayers::Player());
        ball_->AddComponent<BallBehaviour>();
        ball_->AddComponent<PhysicalBallBehaviour>();
        column_ = test_.world().CreateTemplate("Column");
        auto* col = column_->AddComponent<ColumnBehaviour>();
        engine::GameObject* head = engine::GameObject::Create("Head", column_->transform());
        col->Head = head->AddComponent<HeadBehaviour>();
    }

    DrapaBehaviour* MakeDrapa(int width, int length) {
        level_ = engine::GameObject::Create("Level");
        engine::GameObject* go = engine::GameObject::Create("Drapa", level_->transform());
        auto* d = go->AddComponent<DrapaBehaviour>();
        go->AddComponent<DrapaResizer>();
        go->AddComponent<DrapaPositioner>();
        go->AddComponent<DrapaController>();
        d->drapaResizer = go->GetComponent<DrapaResizer>();
        d->drapaPositioner = go->GetComponent<DrapaPositioner>();
        d->drapaController = go->GetComponent<DrapaController>();
        d->StartWidth = width;
        d->StartLength = length;
        d->SnakeRadius = 1.4f;
        d->ColumnTemplate = column_;
        d->BallTemplate = ball_;
        return d;
    }
    LevelManager* MakeLevelManager(bool playing) {
        auto* lm = engine::GameObject::Create("LM")->AddComponent<LevelManager>();
        test_.Step();
        if (playing) lm->StartLevel();
        return lm;
    }

    // Declared before the world so that it outlives it: the columns hand their balls back to the
    // pool while the world is torn down.
    struct PoolReset {
        ~PoolReset() { SimplePool::Reset(); }
    } poolReset_;
    testkit::TestWorld test_;
    engine::GameObject* ball_ = nullptr;
    engine::GameObject* column_ = nullptr;
    engine::GameObject* level_ = nullptr;
};

}  // namespace drapa
