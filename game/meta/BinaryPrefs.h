// BinaryPrefs: the shop package's own preference file ("binary_prefs.bin" in the data folder),
// separate from the game's preferences. It is the engine's crash-safe preference store under a
// second file, so it shares its journal, checks and recovery. Opened on first use; a change of the
// data folder (tests) opens the store of the new one. Depends on PreferenceStore, Application.
#pragma once

#include <string_view>

namespace drapa {

class BinaryPrefs {
public:
    static constexpr std::string_view kFileName = "binary_prefs.bin";

    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    // Closes the store (flushing it); the next use opens it again.
    static void Close();
};

}  // namespace drapa
