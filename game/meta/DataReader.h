// DataReader: the shop's save files in the data folder. The list format is fixed by the saves
// players already have: {"name":[{...},{...}]} with each record pretty-printed and no trailing line
// break. Reading is tolerant (a missing, empty or wrapper-only file is an empty list); a file that
// cannot be read as records is moved aside with one log line and reads as empty, so the shop starts
// from its base values. Writes replace the file atomically (temporary file, flush, rename).
// Depends on AtomicFile, Application (the data folder) and nlohmann-json.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/meta/ShopTypes.h"

namespace drapa::DataReader {

// A save larger than this is not a shop save (a few hundred items take a few tens of kilobytes).
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxRecords = 10000;

// The file in the data folder; ".json" is appended to a name that does not end with it. Names
// are the game's own constants; one holding a path separator is refused (empty path, logged).
std::filesystem::path PathOf(std::string_view name);

// The whole text, or empty when the file does not exist or cannot be read (logged).
std::string ReadFile(std::string_view name);
// Creates the folder if needed and replaces the file's text; false (logged) when it failed, and
// then the old file is still there.
bool WriteFile(std::string_view content, std::string_view name);

std::string ToJson(const std::vector<ItemProgress>& list, std::string_view listName);
std::string ToJson(const std::vector<PreSelectedItemData>& list, std::string_view listName);

template <class T>
struct ListRead {
    std::vector<T> items;
    std::string error;  // set when the text is damaged; items is then empty
};
ListRead<ItemProgress> ItemProgressFromJson(std::string_view json);
ListRead<PreSelectedItemData> PreSelectedFromJson(std::string_view json);

// Read, and move a damaged file aside (one log line naming both files).
std::vector<ItemProgress> ReadItemProgressFile(std::string_view name);
std::vector<PreSelectedItemData> ReadPreSelectedFile(std::string_view name);

bool WriteJsonListToFile(const std::vector<ItemProgress>& list, std::string_view listName, std::string_view name);
bool WriteJsonListToFile(const std::vector<PreSelectedItemData>& list, std::string_view listName,
                         std::string_view name);

}  // namespace drapa::DataReader
