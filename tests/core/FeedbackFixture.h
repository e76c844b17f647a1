// FeedbackFixture: a test world for the feedback services: fresh singletons and switches, an
// in-memory preference store, recording haptics and a null audio system with the stock clips.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/FeedbackSwitches.h"
#include "core/FeedbackTypes.h"
#include "core/SingletonRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/device/Haptics.h"
#include "engine/device/RecordingHaptics.h"
#include "engine/runtime/PreferenceStore.h"
#include "testkit/TestWorld.h"

namespace drapa {

class FeedbackFixture : public ::testing::Test {
protected:
    FeedbackFixture() {
        RegisterFeedbackTypes();
        engine::RegisterType<engine::AudioSource>();
        SingletonRegistry::ResetAll();
        FeedbackSwitches::Reset();
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        engine::SetCurrentHaptics(&haptics);
        tw.loop().AddSystem(&audio);
    }
    ~FeedbackFixture() override {
        tw.loop().RemoveSystem(&audio);
        engine::SetCurrentHaptics(nullptr);
        FeedbackSwitches::Reset();
        SingletonRegistry::ResetAll();
        engine::PreferenceStore::ReplaceGlobal(nullptr);
    }
    static engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Global(); }
    // Whole frames of the test world's step covering `seconds`.
    static int FramesFor(float seconds) { return int(seconds / testkit::TestWorld::kFrame + 0.5f); }

    engine::RecordingHaptics haptics;
    engine::AudioSystem audio{std::make_unique<engine::NullAudioServer>()};
    testkit::TestWorld tw;
};

}  // namespace drapa
