// MaterialFiles: named materials as content files, so prefabs can name a material the way they name a
// mesh. Each file under the folder is one material, named by its path without the extension
// ("materials/road.json" is "road"):
//   { "kind": "Lit" | "Unlit" | "Gradient" | "Particle",
//     "colors": { "_BaseColor": "#RRGGBB[AA]" or [r, g, b, a], ... },
//     "floats": { "_Transparent": 1, ... } }
// A broken file or entry is logged with its file and key and skipped; the rest still load.
// Depends on Material, RenderAssets, engine/runtime/Resources.
#pragma once

#include <string>

namespace engine {

// Registers every material of the content folder in the MaterialLibrary; returns how many loaded.
int LoadMaterialFiles(const std::string& folder = "materials");
// One material from its text; false (logged, naming `file`) when the text is not a material.
bool LoadMaterialText(const std::string& name, const std::string& text, const std::string& file);

}  // namespace engine
