// GenerationInterfaces: the roles of the generation framework as abstract interfaces: generators
// (plain and collecting), positioners, providers, selectors and the manager. "object" arguments are
// scene objects here; every concrete role of the game generates scene objects.
// Depends on the core object model (forward declarations only) and Event.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace drapa::generation {

class Collector;

class IGenerator {
public:
    virtual ~IGenerator() = default;
    virtual void Generate() = 0;
};

template <class TOutValue, class TInValue>
class IGeneratorOf {
public:
    virtual ~IGeneratorOf() = default;
    virtual TOutValue Generate(TInValue inValue) = 0;
};

class ICollectingGenerator : public IGenerator {
public:
    virtual Collector* BaseCollector() = 0;
    virtual void Clear() = 0;
    virtual void Clear(engine::GameObject* object) = 0;
};

template <class TOutValue, class TInValue>
class ICollectingGeneratorOf : public IGeneratorOf<TOutValue, TInValue> {
public:
    virtual Collector* BaseCollector() = 0;
    virtual void Clear() = 0;
    virtual void Clear(engine::GameObject* object) = 0;
    virtual void ResetPosition() = 0;
};

template <class TData, class TGenerator>
class IPositioner {
public:
    virtual ~IPositioner() = default;
    virtual glm::vec3 Place(const TData& data) = 0;
    virtual void Initialize(TGenerator* generator) = 0;
};

template <class TData>
class IProvider {
public:
    virtual ~IProvider() = default;
    virtual TData Provide() = 0;
    virtual void ResetState() = 0;
};

template <class TProvider, class TProviderData, class TData>
class ISelector {
public:
    virtual ~ISelector() = default;
    virtual TData Select() = 0;
    virtual void Reset() = 0;
    virtual void Initialize(TProvider* provider) = 0;
};

class IGenerationManager {
public:
    virtual ~IGenerationManager() = default;
    virtual engine::ListenerId AddOnBeforeGenerate(std::function<void()> listener) = 0;
    virtual void RemoveOnBeforeGenerate(engine::ListenerId id) = 0;
    virtual void Generate() = 0;
    // Generates `quantity` objects (three at once, then one a frame) and then calls back.
    virtual void Generate(int quantity, std::function<void()> onGenerationComplete) = 0;
    virtual engine::GameObject* Generate(engine::GameObject* object) = 0;
    virtual Collector* BaseCollector() = 0;
    virtual void Clear() = 0;
    virtual void Clear(float seconds) = 0;
    virtual void Clear(engine::GameObject* object) = 0;
    virtual engine::GameObject* Self() = 0;
    virtual engine::Transform* EndPoint() = 0;
};

}  // namespace drapa::generation
