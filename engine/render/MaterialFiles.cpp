// MaterialFiles: JSON material files into the material library.
#include "engine/render/MaterialFiles.h"

#include <cctype>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/runtime/Resources.h"

namespace engine {

namespace {
// Turns JSON text into registered materials. LoadMaterialFiles reads each file in a folder and
// passes it to LoadMaterialText, which parses it, picks the kind here, fills in the properties and
// registers the result. Errors come in two grades: a document that is not an object, or a bad
// kind, registers nothing, while a bad property is logged and skipped and the rest of the material
// is still registered. Both grades return false.
bool ParseKind(std::string text, MaterialKind& kind) {
    for (char& ch : text)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    for (MaterialKind k :
         {MaterialKind::Lit, MaterialKind::Unlit, MaterialKind::Gradient, MaterialKind::Particle}) {
        if (text == GetMaterialKindName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// On failure `out` may already hold some components, so it must be used only after a true result.
bool ParseColor(const nlohmann::json& j, glm::vec4& out) {
    if (j.is_string()) {
        auto c = Color::FromHex(j.get<std::string>());
        if (!c) return false;
        out = c->ToVec4();
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting from ones makes a three-number colour opaque: [0.2, 0.4, 0.6] becomes (0.2,
        // 0.4, 0.6, 1).
        out = glm::vec4(1.0f);
        for (size_t i = 0; i < j.size(); ++i) {
            if (!detail::NumberFits(j[i], out[int(i)])) return false;
        }
        return true;
    }
    return false;
}
}  // namespace

bool LoadMaterialText(const std::string& name, const std::string& text, const std::string& file) {
    const BoundedJsonResult parsed = ParseBoundedJson(text);
    if (!parsed.ok() || !parsed.value.is_object()) {
        Log::Error(file + ": not a JSON object" + (parsed.ok() ? "" : " (" + parsed.error + ")") + "; material '" +
                   name + "' skipped");
        return false;
    }
    const nlohmann::json& doc = parsed.value;
    // Stays Lit when the document has no "kind"; a kind that is present but wrong rejects the
    // material instead of falling back.
    MaterialKind kind = MaterialKind::Lit;
    if (doc.contains("kind") &&
        (!doc["kind"].is_string() || !ParseKind(doc["kind"].get<std::string>(), kind))) {
        Log::Error(file + ": kind must be Lit, Unlit, Gradient or Particle; material '" + name + "' skipped");
        return false;
    }
    // The kind must be known by now, since Material has no setter for it. The constructor's
    // defaults remain for any property the file leaves out.
    auto material = std::make_shared<Material>(kind);
    material->SetName(name);
    bool clean = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "kind") continue;
        // An unknown section is reported, not ignored, so a misspelt "colours" shows up in the log
        // and makes the result false.
        if ((key != "colors" && key != "floats") || !it->is_object()) {
            Log::Error(file + ": unknown or malformed part '" + key + "' (colors and floats are objects)");
            clean = false;
            continue;
        }
        for (auto p = it->begin(); p != it->end(); ++p) {
            if (key == "colors") {
                glm::vec4 c;
                if (ParseColor(*p, c)) {
                    material->SetColor(p.key(), c);
                } else {
                    Log::Error(file + ": colors." + p.key() + ": expected \"#RRGGBB[AA]\" or [r, g, b, a]");
                    clean = false;
                }
            } else if (float f = 0; detail::NumberFits(*p, f)) {
                material->SetFloat(p.key(), f);
            } else {
                Log::Error(file + ": floats." + p.key() + ": expected a finite number that fits a float");
                clean = false;
            }
        }
    }
    // Reached even after property errors, so the material can be found by name with its valid
    // properties and defaults.
    MaterialLibrary::Register(name, std::move(material));
    return clean;
}

// Returns how many files loaded without an error; a material registered with a bad property is not
// counted.
int LoadMaterialFiles(const std::string& folder) {
    int loaded = 0;
    for (const std::string& file : Resources::ListFolder(folder, ".json")) {
        auto text = Resources::ReadText(file);
        if (!text) {
            Log::Error(file + ": unreadable; material skipped");
            continue;
        }
        // Expects paths of the form folder, one separator, file name, so `folder` must not end in
        // a slash. For "materials/red.json" this drops 10 characters, leaving "red.json", and the
        // next line cuts the five of ".json" to give "red".
        std::string name = file.substr(folder.size() + 1);
        name.resize(name.size() - 5);
        if (LoadMaterialText(name, *text, file)) ++loaded;
    }
    return loaded;
}

}  // namespace engine
