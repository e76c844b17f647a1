// Reflection: each component or record declares its editor fields and message handlers once, in a
// static Reflect(TypeBuilder<T>&). The same declaration serves prefab loading, Instantiate (deep
// copy with reference remapping), the JSON record serialiser and debug dumps. Depends on TypeInfo,
// FieldCodec.
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeInfo.h"

namespace engine {

template <class T>
class TypeBuilder;
template <class T>
const TypeInfo& TypeOf();
void ReportMessageArgMismatch(const std::string& message, Component& c);

template <class T>
concept Reflected = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

template <class T>
concept NamedType = requires {
    T::kTypeName;
};

std::string ShortTypeName(const std::type_info& type);

namespace detail {
template <class N>
std::string BoundText(N v) {
    if constexpr (std::is_integral_v<N>) {
        return std::to_string(v);
    } else {
        return nlohmann::json(v).dump();
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.save = [member](const void* obj, SaveContext& ctx) {
            return FieldCodec<M>::Save(static_cast<const T*>(obj)->*member, ctx);
        };
        f.load = [member, name = std::string(name)](void* obj, const nlohmann::json& j, LoadContext& ctx) {
            FieldScope scope(ctx, name);
            FieldCodec<M>::Load(static_cast<T*>(obj)->*member, j, ctx);
        };
        f.copy = [member](const void* src, void* dst, CopyContext& ctx) {
            FieldCodec<M>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Bounds the number the field declared last may take from a file: a value outside least..most
    // is refused with the file, object and field named, and the field keeps what it held. For
    // counts that size work or memory (a level of 1e8 pieces never finishes loading).
    template <class N>
    requires std::is_arithmetic_v<N> TypeBuilder& Within(N least, N most) {
        FieldInfo& f = info_.fields.back();
        f.load = [inner = f.load, least, most, name = f.name](void* obj, const nlohmann::json& j,
                                                              LoadContext& ctx) {
            if (j.is_number()) {
                const double v = j.get<double>();
                if (!(v >= double(least) && v <= double(most))) {
                    FieldScope scope(ctx, name);
                    ctx.Error(j.dump() + " is outside " + detail::BoundText(least) + ".." +
                              detail::BoundText(most));
                    return;
                }
            }
            inner(obj, j, ctx);
        };
        return *this;
    }

    // Inherit the fields and handlers that a base class declared.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& base = TypeOf<B>();
        for (const FieldInfo& bf : base.fields) {
            FieldInfo f = bf;
            f.save = [bf](const void* obj, SaveContext& ctx) {
                return bf.save(static_cast<const B*>(static_cast<const T*>(obj)), ctx);
            };
            f.load = [bf](void* obj, const nlohmann::json& j, LoadContext& ctx) {
                bf.load(static_cast<B*>(static_cast<T*>(obj)), j, ctx);
            };
            f.copy = [bf](const void* src, void* dst, CopyContext& ctx) {
                bf.copy(static_cast<const B*>(static_cast<const T*>(src)),
                        static_cast<B*>(static_cast<T*>(dst)), ctx);
            };
            info_.fields.push_back(std::move(f));
        }
        for (const auto& [name, handler] : base.messages)
            info_.messages.emplace(name, handler);
        return *this;
    }

    TypeBuilder& Message(const char* name, void (T::*method)()) {
        info_.messages[name] = [method](Component& c, const std::any&) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    template <class A>
    TypeBuilder& Message(const char* name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.messages[name] = [method, name = std::string(name)](Component& c, const std::any& arg) {
            if (const Arg* a = std::any_cast<Arg>(&arg)) {
                (static_cast<T&>(c).*method)(*a);
            } else {
                ReportMessageArgMismatch(name, c);
            }
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

// A layer above that declares an interface with hooks of its own overloads this, found by
// argument-dependent lookup for the types that implement it; every other type has none.
inline void DescribeLayerHooks(TypeInfo&, const void*) {}

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* info = [] {
        auto* ti = new TypeInfo;  // lives for the whole run, like the type itself
        if constexpr (NamedType<T>) {
            ti->name = T::kTypeName;
        } else {
            ti->name = ShortTypeName(typeid(T));
        }
        ti->type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                ti->createComponent = [] { return static_cast<Component*>(new T()); };
            using Hook = void (Component::*)();
            if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) ti->hooks |= kHookUpdate;
            if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) ti->hooks |= kHookFixedUpdate;
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) ti->hooks |= kHookLateUpdate;
            DescribeLayerHooks(*ti, static_cast<T*>(nullptr));
        }
        if constexpr (Reflected<T>) {
            TypeBuilder<T> builder(*ti);
            T::Reflect(builder);
        }
        return ti;
    }();
    return *info;
}

// Makes a type known by name to prefab files.
template <class T>
void RegisterType() {
    TypeRegistry::Add(TypeOf<T>());
}

// Reflected records (plain structs with Reflect) as fields: a JSON object of their fields.
template <class T>
requires(Reflected<T> && !std::is_base_of_v<Component, T>) struct FieldCodec<T> {
    static nlohmann::json Save(const T& v, SaveContext& ctx) {
        nlohmann::json j = nlohmann::json::object();
        for (const FieldInfo& f : TypeOf<T>().fields)
            j[f.name] = f.save(&v, ctx);
        return j;
    }
    static void Load(T& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected an object");
            return;
        }
        LoadFields(TypeOf<T>(), &v, j, ctx);
    }
    static void Copy(const T& src, T& dst, CopyContext& ctx) {
        for (const FieldInfo& f : TypeOf<T>().fields)
            f.copy(&src, &dst, ctx);
    }
};

}  // namespace engine
