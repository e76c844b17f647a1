// ObjectGenerationManagerModifier: generates one given template through its manager (a start or
// finish object) and can clear it again; the start form generates once, just before the first
// regular object, and the finish form can stop endless generation.
// Depends on GenerationManagerModifier, EndlessGenerationManagerModifier.
#pragma once

#include "game/generation/GenerationInterfaces.h"
#include "game/generation/GenerationManagerModifier.h"

namespace drapa {

class ObjectGenerationManagerModifier : public GenerationManagerModifier, public generation::IGenerator {
public:
    static constexpr const char* kTypeName = "ObjectGenerationManagerModifier";

    engine::Ref<engine::GameObject> _template;
    engine::Ref<engine::GameObject> _generatedObject;

    void Generate() override;
    virtual void Clear();

    static void Reflect(engine::TypeBuilder<ObjectGenerationManagerModifier>& b) {
        b.Field("_template", &ObjectGenerationManagerModifier::_template);
    }
};

class StartObjectGenerationManagerModifier : public ObjectGenerationManagerModifier {
public:
    static constexpr const char* kTypeName = "StartObjectGenerationManagerModifier";
    bool _generateAutomatically = true;

    void Awake() override;
    void Generate() override;

    static void Reflect(engine::TypeBuilder<StartObjectGenerationManagerModifier>& b) {
        b.Base<ObjectGenerationManagerModifier>().Field(
            "_generateAutomatically", &StartObjectGenerationManagerModifier::_generateAutomatically);
    }

private:
    engine::ListenerId listener_ = 0;
    bool listening_ = false;
};

class FinishObjectGenerationManagerModifier : public ObjectGenerationManagerModifier {
public:
    static constexpr const char* kTypeName = "FinishObjectGenerationManagerModifier";
    bool _stopEndlessGeneration = true;

    void Generate() override;

    static void Reflect(engine::TypeBuilder<FinishObjectGenerationManagerModifier>& b) {
        b.Base<ObjectGenerationManagerModifier>().Field(
            "_stopEndlessGeneration", &FinishObjectGenerationManagerModifier::_stopEndlessGeneration);
    }
};

}  // namespace drapa
