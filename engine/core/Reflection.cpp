// Reflection: the type registry, field loading with located errors, and reference parsing,
// saving and remapping.
#include "engine/core/Reflection.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Sits in a function so the map is built on first call, which keeps registration from another
// file's static initialiser working whatever order those run in. The transparent std::less<> lets
// Find look up a string_view without building a std::string.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> registry;
    return registry;
}
}  // namespace

// Stores the address, not a copy, so the TypeInfo must outlive the registry; those from TypeOf are
// never freed. Adding the same TypeInfo twice is silently accepted, while a second type under a
// taken name is logged and left out.
void TypeRegistry::Add(const TypeInfo& type) {
    auto [it, inserted] = Registry().emplace(type.name, &type);
    if (!inserted && it->second != &type)
        Log::Error("TypeRegistry: two types are both named '" + type.name + "'; the first one stays");
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

// Comes out sorted by name, as the map is, so the order does not depend on when types were
// registered.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, type] : Registry())
        out.push_back(type);
    return out;
}

// Gives the readable class name without its namespaces, used as the registered name of a type that
// declares no kTypeName. If demangling fails, the raw compiler name is used instead.
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop namespaces: content files name types the way the game does ("BallBehaviour").
    size_t depth = 0, cut = 0;
    // Only a "::" outside angle brackets moves the cut, so template arguments keep their
    // namespaces. For "engine::Foo<engine::Bar>" the colons at 6 and 7 set cut to 8; the inner
    // pair is seen at depth 1 and ignored, leaving "Foo<engine::Bar>".
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

// Reached from the wrapper that TypeBuilder::Message builds, when std::any_cast finds another
// type. That cast needs an exact match and converts nothing, so an int sent to a handler taking
// float ends up here.
void ReportMessageArgMismatch(const std::string& message, Component& c) {
    Log::Error("SendMessage '" + message + "' to " + c.type().name + " on '" +
               c.gameObject()->transform()->Path() +
               "': the argument has the wrong type; the handler was not called");
}

// Builds the line from whatever location is set at the moment of the call, so file, objectPath,
// typeName and field must be current. With all of them it reads "prefabs/ball.json: object 'Ball',
// BallBehaviour.speed: unknown field"; without a type the middle becomes ", field speed".
// Reporting does not stop the load: the caller decides whether to return or go on.
void LoadContext::Error(std::string_view problem) {
    std::string line = (file.empty() ? std::string("<memory>") : file) + ": object '" + objectPath + "'";
    if (!typeName.empty()) line += ", " + typeName;
    if (!field.empty()) line += (typeName.empty() ? ", field " : ".") + field;
    line += ": ";
    line += problem;
    Log::Error(line);
    errors.push_back(std::move(line));
}

// Walks the keys of the JSON rather than the fields of the type, so a field the file leaves out
// keeps its present value. That is what lets a node override just part of a prefab copy. j must be
// an object, since key() throws on iterators of other values.
void LoadFields(const TypeInfo& type, void* obj, const nlohmann::json& j, LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            // A known field opens its own scope inside f->load; an unknown one has no loader, so
            // the key is put in the context here for the message to name it.
            FieldScope scope(ctx, it.key());
            ctx.Error("unknown field");
            continue;
        }
        f->load(obj, it.value(), ctx);
    }
}

// Writes the three-number form that Load accepts. Angles come back in 0 to 360, so a rotation
// loaded as -30 degrees is saved as about 330.
nlohmann::json FieldCodec<glm::quat>::Save(const glm::quat& q, SaveContext&) {
    glm::vec3 e = EulerFromQuat(q);
    return nlohmann::json::array({e.x, e.y, e.z});
}

// The array length picks the form: four numbers are a quaternion, three are Euler degrees. q is
// assigned only after the numbers were read, so a bad value leaves the old rotation in place.
void FieldCodec<glm::quat>::Load(glm::quat& q, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        float v[4];
        // The file order is x, y, z, w but glm's constructor takes w first, hence v[3] in front.
        // Normalising lets a file hold rounded components.
        if (VecCodec<4>::Read(v, j, ctx)) q = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
        return;
    }
    float e[3];
    if (!j.is_array() || j.size() != 3) {
        ctx.Error("expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
        return;
    }
    if (VecCodec<3>::Read(e, j, ctx)) q = QuatFromEuler({e[0], e[1], e[2]});
}

void FieldCodec<Color>::Load(Color& c, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        if (auto parsed = Color::FromHex(j.get<std::string>())) {
            c = *parsed;
        } else {
            ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting from ones makes a three-number colour opaque: [1, 0.5, 0] becomes (1, 0.5, 0,
        // 1). c is written after the loop, so one bad component leaves the whole colour as it was.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                ctx.Error("expected colour components as numbers");
                return;
            }
            if (!detail::NumberFits(j[i], v[i])) {
                ctx.Error(j[i].dump() + " is out of range: expected " + detail::NumberRangeText<float>());
                return;
            }
        }
        c = {v[0], v[1], v[2], v[3]};
        return;
    }
    ctx.Error("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

// Writes the four-number key form every time, so tangents survive a save and load even where the
// file first gave just [time, value].
nlohmann::json FieldCodec<AnimationCurve>::Save(const AnimationCurve& c, SaveContext&) {
    nlohmann::json j = nlohmann::json::array();
    for (const CurveKey& k : c.keys)
        j.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return j;
}

void FieldCodec<AnimationCurve>::Load(AnimationCurve& c, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a curve: an array of keys [time, value] or [time, value, inTangent, outTangent]");
        return;
    }
    // Keys gather in a local curve that replaces c at the very end; an error in any key therefore
    // keeps the old curve whole. An empty array is valid and gives a curve from which no keys were
    // read.
    AnimationCurve out;
    for (const auto& k : j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            ctx.Error("a curve key is [time, value] or [time, value, inTangent, outTangent]");
            return;
        }
        // A two-number key leaves v[2] and v[3] at zero, which gives flat tangents.
        float v[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < k.size(); ++i) {
            if (!k[i].is_number()) {
                ctx.Error("curve key values must be numbers");
                return;
            }
            if (!detail::NumberFits(k[i], v[i])) {
                ctx.Error(k[i].dump() + " is out of range: expected " + detail::NumberRangeText<float>());
                return;
            }
        }
        // Equal times pass, so times 0, 1, 1 are accepted and allow a step, while 0, 2, 1 is
        // refused at the third key.
        if (!out.keys.empty() && v[0] < out.keys.back().time) {
            ctx.Error("curve keys must be sorted by time");
            return;
        }
        out.keys.push_back({v[0], v[1], v[2], v[3]});
    }
    c = std::move(out);
}

nlohmann::json FieldCodec<Gradient>::Save(const Gradient& g, SaveContext&) {
    nlohmann::json colors = nlohmann::json::array(), alphas = nlohmann::json::array();
    for (const auto& k : g.colorKeys)
        colors.push_back({k.time, k.color.ToHex()});
    for (const auto& k : g.alphaKeys)
        alphas.push_back({k.time, k.alpha});
    // nlohmann turns a braced list of pairs that each start with a string into an object, so this
    // is {"colors": ..., "alphas": ...}. The keys pushed above start with a number and so stay
    // arrays.
    return {{"colors", colors}, {"alphas", alphas}};
}

// Builds into a local and swaps it in at the end, as the curve loader does, so any error keeps the
// old gradient. Either part may be missing; it then stays as a default-built Gradient has it.
void FieldCodec<Gradient>::Load(Gradient& g, const nlohmann::json& j, LoadContext& ctx) {
    const char* shape =
        "expected a gradient {\"colors\": [[time, \"#RRGGBB\"], ...], \"alphas\": [[time, alpha], ...]}";
    if (!j.is_object()) {
        ctx.Error(shape);
        return;
    }
    Gradient out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const bool colors = it.key() == "colors";
        if (!colors && it.key() != "alphas") {
            ctx.Error("unknown gradient part '" + it.key() + "'");
            return;
        }
        if (!it->is_array()) {
            ctx.Error(shape);
            return;
        }
        for (const auto& k : *it) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                ctx.Error(shape);
                return;
            }
            float time = 0;
            if (!detail::NumberFits(k[0], time)) {
                ctx.Error(k[0].dump() + " is out of range: expected " + detail::NumberRangeText<float>());
                return;
            }
            if (colors) {
                auto c = k[1].is_string() ? Color::FromHex(k[1].get<std::string>()) : std::nullopt;
                if (!c) {
                    ctx.Error(shape);
                    return;
                }
                // The key structs hold the value first and the time second, the reverse of the
                // [time, value] order in the file.
                out.colorKeys.push_back({*c, time});
            } else {
                float alpha = 0;
                if (!detail::NumberFits(k[1], alpha)) {
                    ctx.Error(shape);
                    return;
                }
                out.alphaKeys.push_back({alpha, time});
            }
        }
    }
    g = std::move(out);
}

namespace detail {

// Splits a reference into its parts without looking anything up. "@Arm/Hand:Light" gives path
// "Arm/Hand" and type "Light"; "prefab:prefabs/ball" gives a template path and no type; "@" alone
// is the file root. Pass a fresh ParsedRef: typeName is not cleared when the text has none, and
// out may be half filled when the result is false.
bool ParseRef(const std::string& text, ParsedRef& out) {
    std::string rest;
    if (text.rfind("@", 0) == 0) {
        out.isPrefab = false;
        rest = text.substr(1);
    } else if (text.rfind("prefab:", 0) == 0) {
        out.isPrefab = true;
        rest = text.substr(7);
        if (rest.empty()) return false;
    } else {
        return false;
    }
    // The last colon starts the type name, so an object whose own name contains a colon needs an
    // explicit type after it to be read in full.
    size_t colon = rest.rfind(':');
    if (colon != std::string::npos) {
        out.typeName = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
        if (out.typeName.empty()) return false;
    }
    out.path = rest;
    // An empty path means the root for "@" references but names nothing for a prefab, so
    // "prefab::Light" fails here.
    return !out.isPrefab || !out.path.empty();
}

// Each null result has already been reported through ctx, so a caller can just stop. A path starts
// at the children of the root and must not include the root's own name.
GameObject* FindRefObject(const ParsedRef& ref, LoadContext& ctx) {
    if (ref.isPrefab) {
        GameObject* t = ctx.findTemplate ? ctx.findTemplate(ref.path) : nullptr;
        if (!t) ctx.Error("broken reference: no prefab '" + ref.path + "'");
        return t;
    }
    if (!ctx.root) {
        ctx.Error("broken reference: '@" + ref.path + "' has no file root to start from");
        return nullptr;
    }
    if (ref.path.empty()) return ctx.root;
    Transform* t = ctx.root->transform()->Find(ref.path);
    if (!t) {
        ctx.Error("broken reference: no object '" + ref.path + "' under '" + ctx.root->name() + "'");
        return nullptr;
    }
    return t->gameObject();
}

// Returns the first component, in the object's order, that passes `matches` and has the given type
// name if there is one. A component with the right name that fails `matches` is skipped, which
// protects the later cast to the field's type. go must not be null.
Component* FindRefComponent(GameObject* go, const std::string& typeName, const std::type_info& wanted,
                            bool (*matches)(Component*), LoadContext& ctx) {
    for (const auto& c : go->components()) {
        if (!matches(c.get())) continue;
        if (typeName.empty() || c->type().name == typeName) return c.get();
    }
    ctx.Error("broken reference: object '" + go->transform()->Path() + "' has no component " +
              (typeName.empty() ? ShortTypeName(wanted) : typeName));
    return nullptr;
}

// Writes the text that ParseRef reads. A target under ctx.root is tried first and gets a relative
// path, so a saved tree refers to its own objects even if its root is also a template.
nlohmann::json SaveObjectRef(const GameObject* target, const Component* component, SaveContext& ctx) {
    std::string text;
    if (ctx.root && target->transform()->IsChildOf(ctx.root->transform())) {
        std::string path;
        // Climbs from the target and puts each name in front, stopping before the root:
        // Root/Arm/Hand gives "Arm/Hand", and the root itself gives an empty path. The IsChildOf
        // test above guarantees the climb meets the root before it runs out of parents.
        for (const Transform* t = target->transform(); t != ctx.root->transform(); t = t->parent())
            path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
        text = "@" + path;
    } else if (ctx.templatePath) {
        std::string path = ctx.templatePath(target);
        text = path.empty() ? "@?" + target->transform()->Path() : "prefab:" + path;
    } else {
        text = "@?" + target->transform()->Path();  // outside anything a file can name: debug dumps only
    }
    if (component) text += ":" + component->type().name;
    return text;
}

// A handle that is not in the map belongs to something outside the copied tree and is kept, so the
// copy goes on pointing at the shared original. The map has to hold the whole tree before fields
// are copied, or a reference to an object added later would stay on the source.
Handle RemapObject(Handle h, CopyContext& ctx) {
    auto it = ctx.objects.find(h);
    return it == ctx.objects.end() ? h : it->second;
}

// Components have a map of their own because Ref resolves object and component handles by separate
// calls, so equal handle values may stand for different things.
Handle RemapComponent(Handle h, CopyContext& ctx) {
    auto it = ctx.components.find(h);
    return it == ctx.components.end() ? h : it->second;
}

}  // namespace detail
}  // namespace engine
