// TypeInfo: what the engine knows of a component or record type: its name, how to create it,
// which per-frame hooks it overrides, its editor fields and its message handlers. Filled once per
// type by the type's static Reflect(TypeBuilder<T>&). Depends on nlohmann-json.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Component;
class GameObject;
struct SaveContext;
struct LoadContext;
struct CopyContext;

struct FieldInfo {
    std::string name;
    std::function<nlohmann::json(const void* obj, SaveContext&)> save;
    std::function<void(void* obj, const nlohmann::json&, LoadContext&)> load;
    std::function<void(const void* src, void* dst, CopyContext&)> copy;
};

using MessageHandler = std::function<void(Component&, const std::any&)>;

enum HookFlags : uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    // From this bit up the hooks of interfaces that layers above declare (physics: contacts).
    kFirstLayerHookBit = 8,
};

inline uint32_t NextTypeIndex() {
    static uint32_t next = 0;
    return next++;
}

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

struct TypeInfo {
    // Dense per-run number of the type (caches index by it).
    uint32_t index = NextTypeIndex();
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*()> createComponent;  // empty for records and abstract types
    uint32_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MessageHandler, StringHash, std::equal_to<>> messages;

    const FieldInfo* FindField(std::string_view field) const {
        for (const auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
    const MessageHandler* FindMessage(std::string_view message) const {
        auto it = messages.find(message);
        return it == messages.end() ? nullptr : &it->second;
    }
};

// The name registry, for prefab files ("type": "BallBehaviour").
namespace TypeRegistry {
void Add(const TypeInfo& type);
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();
}  // namespace TypeRegistry

}  // namespace engine
