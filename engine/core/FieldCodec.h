// FieldCodec<T>: how one editor field type is written to JSON, read from JSON (with errors that
// name the file, object path and field) and copied by Instantiate (references into the copied
// subtree are remapped). Depends on Ref, Color, AnimationCurve, GLM, nlohmann-json.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

struct SaveContext {
    const GameObject* root = nullptr;  // references inside this subtree are written as paths
    // Content path of a template root ("prefabs/ball"), empty when it is not one.
    std::function<std::string(const GameObject*)> templatePath;
};

struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string typeName;
    std::string field;
    std::vector<std::string> errors;
    GameObject* root = nullptr;
    // Resolves "prefab:<path>" references to template roots; may load other files.
    std::function<GameObject*(std::string_view path)> findTemplate;
    // Reference fields resolve after the whole tree exists (they may point forward).
    std::vector<std::function<void()>> deferred;

    void Error(std::string_view problem);
};

// Restores the field name in a LoadContext on scope exit (nested records and lists).
struct FieldScope {
    FieldScope(LoadContext& c, const std::string& name) : ctx(c), saved(c.field) {
        ctx.field = saved.empty() ? name : saved + (name.starts_with("[") ? "" : ".") + name;
    }
    ~FieldScope() { ctx.field = saved; }
    LoadContext& ctx;
    std::string saved;
};

struct CopyContext {
    std::unordered_map<Handle, Handle> objects;     // source object -> copy
    std::unordered_map<Handle, Handle> components;  // source component -> copy
};

// Loads the fields present in j into obj; unknown fields are errors.
void LoadFields(const TypeInfo& type, void* obj, const nlohmann::json& j, LoadContext& ctx);

// Optional names for enum fields: specialise with a static list of (value, name) pairs.
template <class E>
struct EnumNames {
    static constexpr bool kDefined = false;
};

template <class T, class = void>
struct FieldCodec;  // no codec: the field type is not an editor type

template <>
struct FieldCodec<bool> {
    static nlohmann::json Save(bool v, SaveContext&) { return v; }
    static void Load(bool& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_boolean()) {
            v = j.get<bool>();
        } else {
            ctx.Error("expected true or false");
        }
    }
    static void Copy(bool s, bool& d, CopyContext&) { d = s; }
};

namespace detail {
// A JSON number as a T, or false when it is not one T can hold exactly (integers) or at all (floats:
// not finite once narrowed). Wrapping or an overflowing cast would hand the game a number nobody wrote.
template <class T>
bool NumberFits(const nlohmann::json& j, T& out) {
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<T>::max())) return false;
            out = T(u);
            return true;
        }
        if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (i < std::int64_t(std::numeric_limits<T>::min()) || i > std::int64_t(std::numeric_limits<T>::max()))
                    return false;
            } else {
                if (i < 0 || std::uint64_t(i) > std::uint64_t(std::numeric_limits<T>::max())) return false;
            }
            out = T(i);
            return true;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // Compared as doubles first: casting an out-of-range double to an integer is undefined.
            if (!(d >= double(std::numeric_limits<T>::min()) && d <= double(std::numeric_limits<T>::max())))
                return false;
            if (d != std::trunc(d)) return false;
            out = T(d);
            return true;
        }
        return false;
    } else {
        if (!j.is_number()) return false;
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::abs(d) > double(std::numeric_limits<T>::max())) return false;
        out = T(d);
        return true;
    }
}

template <class T>
std::string NumberRangeText() {
    if constexpr (std::is_integral_v<T>) {
        return "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    } else {
        return sizeof(T) == sizeof(float) ? "a finite number within +-3.4e38" : "a finite number";
    }
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static nlohmann::json Save(T v, SaveContext&) { return v; }
    static void Load(T& v, const nlohmann::json& j, LoadContext& ctx) {
        T parsed{};
        if (detail::NumberFits(j, parsed)) {
            v = parsed;
        } else if (!j.is_number() ||
                   (std::is_integral_v<T> && j.is_number_float() && j.get<double>() != std::trunc(j.get<double>()))) {
            ctx.Error(std::is_integral_v<T> ? "expected an integer" : "expected a number");
        } else {
            ctx.Error(j.dump() + " is out of range: expected " + detail::NumberRangeText<T>());
        }
    }
    static void Copy(T s, T& d, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static nlohmann::json Save(const std::string& v, SaveContext&) { return v; }
    static void Load(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string()) {
            v = j.get<std::string>();
        } else {
            ctx.Error("expected a string");
        }
    }
    static void Copy(const std::string& s, std::string& d, CopyContext&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static nlohmann::json Save(E v, SaveContext&) {
        if constexpr (EnumNames<E>::kDefined) {
            for (const auto& [value, name] : EnumNames<E>::kValues)
                if (value == v) return name;
        }
        return U(v);
    }
    static void Load(E& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number_integer()) {
            v = E(j.get<U>());
            return;
        }
        if constexpr (EnumNames<E>::kDefined) {
            if (j.is_string()) {
                for (const auto& [value, name] : EnumNames<E>::kValues) {
                    if (j.get<std::string>() == name) {
                        v = value;
                        return;
                    }
                }
                ctx.Error("unknown value '" + j.get<std::string>() + "'");
                return;
            }
        }
        ctx.Error("expected an enumeration value");
    }
    static void Copy(E s, E& d, CopyContext&) { d = s; }
};

// Vectors and quaternions as arrays; a quaternion is written as Euler degrees [x, y, z].
template <int N>
struct VecCodec {
    static bool Read(float* out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != size_t(N)) {
            ctx.Error("expected an array of " + std::to_string(N) + " numbers");
            return false;
        }
        for (int i = 0; i < N; ++i) {
            if (!j[size_t(i)].is_number()) {
                ctx.Error("expected an array of " + std::to_string(N) + " numbers");
                return false;
            }
            if (!detail::NumberFits(j[size_t(i)], out[i])) {
                ctx.Error(j[size_t(i)].dump() + " is out of range: expected " + detail::NumberRangeText<float>());
                return false;
            }
        }
        return true;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                                      std::is_same_v<V, glm::vec4>>> {
    static constexpr int N = V::length();
    static nlohmann::json Save(const V& v, SaveContext&) {
        nlohmann::json j = nlohmann::json::array();
        for (int i = 0; i < N; ++i)
            j.push_back(v[i]);
        return j;
    }
    static void Load(V& v, const nlohmann::json& j, LoadContext& ctx) {
        float tmp[4];
        if (VecCodec<N>::Read(tmp, j, ctx))
            for (int i = 0; i < N; ++i)
                v[i] = tmp[i];
    }
    static void Copy(const V& s, V& d, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<glm::quat> {
    static nlohmann::json Save(const glm::quat& q, SaveContext&);
    static void Load(glm::quat& q, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(const glm::quat& s, glm::quat& d, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Color> {
    static nlohmann::json Save(const Color& c, SaveContext&) { return c.ToHex(); }
    static void Load(Color& c, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(const Color& s, Color& d, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<AnimationCurve> {
    static nlohmann::json Save(const AnimationCurve& c, SaveContext&);
    static void Load(AnimationCurve& c, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(const AnimationCurve& s, AnimationCurve& d, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Gradient> {
    static nlohmann::json Save(const Gradient& g, SaveContext&);
    static void Load(Gradient& g, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(const Gradient& s, Gradient& d, CopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static nlohmann::json Save(const std::vector<T>& v, SaveContext& ctx) {
        nlohmann::json j = nlohmann::json::array();
        for (const T& e : v)
            j.push_back(FieldCodec<T>::Save(e, ctx));
        return j;
    }
    static void Load(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array");
            return;
        }
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            FieldCodec<T>::Load(v[i], j[i], ctx);
        }
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            FieldCodec<T>::Copy(s[i], d[i], ctx);
    }
};

// References: "@" (the root), "@Child/Leaf", "@Child:TypeName" inside the same file;
// "prefab:folder/name" or "prefab:folder/name:TypeName" for a template; null for none.
namespace detail {
struct ParsedRef {
    bool isPrefab = false;
    std::string path;
    std::string typeName;
};
bool ParseRef(const std::string& text, ParsedRef& out);
// Target object of a parsed reference, or nullptr (with an error in ctx).
GameObject* FindRefObject(const ParsedRef& ref, LoadContext& ctx);
Component* FindRefComponent(GameObject* go, const std::string& typeName, const std::type_info& wanted,
                            bool (*matches)(Component*), LoadContext& ctx);
nlohmann::json SaveObjectRef(const GameObject* target, const Component* component, SaveContext& ctx);
Handle RemapObject(Handle h, CopyContext& ctx);
Handle RemapComponent(Handle h, CopyContext& ctx);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static nlohmann::json Save(const Ref<T>& r, SaveContext& ctx) {
        T* t = r.Get();
        if (!t) return nullptr;
        if constexpr (Ref<T>::kObject) {
            return detail::SaveObjectRef(t, nullptr, ctx);
        } else if constexpr (Ref<T>::kTransform) {
            return detail::SaveObjectRef(detail::ObjectOfTransform(t), nullptr, ctx);
        } else {
            return detail::SaveObjectRef(t->gameObject(), t, ctx);
        }
    }
    static void Load(Ref<T>& r, const nlohmann::json& j, LoadContext& ctx) {
        r.Reset();
        if (j.is_null()) return;
        detail::ParsedRef ref;
        if (!j.is_string() || !detail::ParseRef(j.get<std::string>(), ref)) {
            ctx.Error("expected a reference (\"@path\", \"prefab:path\" or null)");
            return;
        }
        // Resolve after the whole file is built; keep the error location of this field.
        std::string field = ctx.field, objectPath = ctx.objectPath, typeName = ctx.typeName;
        ctx.deferred.push_back([&r, ref, &ctx, field, objectPath, typeName] {
            std::string sf = ctx.field, so = ctx.objectPath, st = ctx.typeName;
            ctx.field = field;
            ctx.objectPath = objectPath;
            ctx.typeName = typeName;
            GameObject* go = detail::FindRefObject(ref, ctx);
            if (go) {
                if constexpr (Ref<T>::kObject) {
                    r = go;
                } else if constexpr (Ref<T>::kTransform) {
                    r = detail::TransformOfObject(go);
                } else {
                    Component* c = detail::FindRefComponent(
                        go, ref.typeName, typeid(T),
                        [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, ctx);
                    if (c) r = dynamic_cast<T*>(c);
                }
            }
            ctx.field = sf;
            ctx.objectPath = so;
            ctx.typeName = st;
        });
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CopyContext& ctx) {
        if constexpr (Ref<T>::kComponent) {
            d = static_cast<T*>(detail::ResolveComponent(detail::RemapComponent(s.handle(), ctx)));
        } else if constexpr (Ref<T>::kObject) {
            d = detail::ResolveObject(detail::RemapObject(s.handle(), ctx));
        } else {
            GameObject* go = detail::ResolveObject(detail::RemapObject(s.handle(), ctx));
            d = go ? detail::TransformOfObject(go) : nullptr;
        }
    }
};

}  // namespace engine
