// DataReader: the list format, its tolerant reader and the atomic file writes.
#include "game/meta/DataReader.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AtomicFile.h"

namespace drapa::DataReader {
namespace {

using ordered = nlohmann::ordered_json;

// Turns item progress and pre-selected items into the shop's list text and back, and moves that
// text through files in the data folder. Saving runs from WriteJsonListToFile through ToJson to
// WriteFile. Loading runs through ReadListFile, which reads the bytes, has them split and parsed
// record by record, and gets back either a list or an error string. The parsers only report
// damage; ReadListFile is what moves the file aside. PathOf serves both directions, and its empty
// path means a refused name that callers must check for.
std::string FileNameOf(std::string_view name) {
    std::string n(name);
    if (n.size() < 5 || n.compare(n.size() - 5, 5, ".json") != 0) n += ".json";
    return n;
}

// The wrapper and commas are written by hand without spaces, so two records always meet as "},{",
// the exact text SplitRecords looks for. Indenting the whole list would put white space there and
// break reading. `listName` goes in unescaped, so it must not need JSON escaping. An empty list
// named "a" gives {"a":[]}.
template <class T, class ToObject>
std::string ListToJson(const std::vector<T>& list, std::string_view listName, ToObject toObject) {
    std::string out = "{\"" + std::string(listName) + "\":[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out += toObject(list[i]).dump(4);
    }
    out += "]}";
    return out;
}

// The pieces between the list's brackets, each wrapped back into a record's braces. The split at
// "},{" is the format's own: records hold no nested objects.
std::vector<std::string> SplitRecords(std::string_view json, std::string& error) {
    std::vector<std::string> pieces;
    const size_t open = json.find("[{");
    if (open == std::string_view::npos) return pieces;
    // Traced on {"a":[{X},{Y}]}: skipping past "[{" leaves X},{Y}]}, dropping the last three
    // characters leaves X},{Y, and the split gives {X} and {Y}.
    std::string_view body = json.substr(open + 2);
    if (body.size() < 3) {
        error = "the list is cut off";
        return pieces;
    }
    // Removes the closing "}]}" by count, without comparing it, so the text must end exactly
    // there. A trailing line break would leave an extra brace, and the last record would then fail
    // to parse.
    body.remove_suffix(3);
    size_t start = 0;
    while (true) {
        const size_t at = body.find("},{", start);
        // Tested before the push, so a list of exactly kMaxRecords passes and one more record
        // rejects the whole list.
        if (pieces.size() >= kMaxRecords) {
            error = "more than " + std::to_string(kMaxRecords) + " records";
            pieces.clear();
            return pieces;
        }
        pieces.push_back("{" + std::string(body.substr(start, at == std::string_view::npos ? body.npos : at - start)) +
                         "}");
        if (at == std::string_view::npos) break;
        start = at + 3;
    }
    return pieces;
}

// A text without "[{" is an empty list; still, one that is not even the empty wrapper is damaged.
bool IsEmptyWrapper(std::string_view json) {
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
    // The false turns exceptions off; malformed text comes back as a discarded value instead.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    // An object without records, such as {"a":[]}, counts as empty, while a bare [] is reported as
    // damage.
    return !j.is_discarded() && j.is_object();
}

template <class T, class FromObject>
ListRead<T> ListFromJson(std::string_view json, FromObject fromObject) {
    ListRead<T> read;
    if (json.find("[{") == std::string_view::npos) {
        if (!IsEmptyWrapper(json)) read.error = "it is not a list of records";
        return read;
    }
    // When the split fails it sets read.error and returns no pieces, so the loop is skipped and
    // the error reaches the caller.
    for (const std::string& piece : SplitRecords(json, read.error)) {
        const auto j = nlohmann::json::parse(piece, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            // Items holds the records read so far, so size + 1 is the failing record's number
            // counted from 1.
            read.error = "record " + std::to_string(read.items.size() + 1) + " is not JSON";
            break;
        }
        T record{};
        if (!fromObject(j, record)) {
            read.error = "record " + std::to_string(read.items.size() + 1) + " has a field of the wrong type";
            break;
        }
        read.items.push_back(record);
    }
    // All or nothing: records read before a bad one are dropped too, so a caller never gets part
    // of a list.
    if (!read.error.empty()) read.items.clear();
    return read;
}

// Missing fields keep their defaults, as the records were always read.
template <class V>
bool ReadField(const nlohmann::json& j, const char* key, V& out) {
    // False means only that the field is present with an unusable value; an absent field returns
    // true and leaves `out` untouched.
    auto it = j.find(key);
    if (it == j.end()) return true;
    if constexpr (std::is_same_v<V, bool>) {
        if (!it->is_boolean()) return false;
        out = it->template get<bool>();
    } else if constexpr (std::is_same_v<V, int>) {
        // A number written with a fraction, even 3.0, is not an integer to the library and is
        // rejected.
        if (!it->is_number_integer()) return false;
        // Taken as long long first, so that 3000000000 fails the range check instead of being
        // narrowed to a wrong int.
        const auto v = it->template get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = int(v);
    } else {
        // Integers are accepted here as well, so 5 reads as 5.0.
        if (!it->is_number()) return false;
        out = it->template get<double>();
    }
    return true;
}

// Takes the first free number, so earlier damaged copies are kept: if items.json.corrupt-1 exists,
// the file becomes items.json.corrupt-2. A failed rename ends the search, since only taken names
// lead to another try; the file then stays where it is.
void MoveAside(const std::filesystem::path& file, const std::string& reason) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file, aside, ec);
        if (!ec) {
            engine::Log::Error("Shop save " + file.string() + " is damaged (" + reason + "); kept it as " +
                               aside.string() + ", the shop starts from its base values");
            return;
        }
        break;
    }
    engine::Log::Error("Shop save " + file.string() + " is damaged (" + reason +
                       ") and could not be moved aside; the shop starts from its base values");
}

template <class T, class Parse>
std::vector<T> ReadListFile(std::string_view name, Parse parse) {
    const std::filesystem::path file = PathOf(name);
    if (file.empty()) return {};
    const engine::AtomicFile::ReadResult r = engine::AtomicFile::Read(file, kMaxFileBytes);
    // A missing file is the normal first start, so it returns before any error handling and logs
    // nothing here.
    if (r.missing) return {};
    if (!r.error.empty()) {
        MoveAside(file, r.error);
        return {};
    }
    ListRead<T> read = parse(r.bytes);
    if (!read.error.empty()) MoveAside(file, read.error);
    // After a parse error the items are already cleared, so this returns an empty list.
    return std::move(read.items);
}

ordered ProgressObject(const ItemProgress& p) {
    ordered o;
    o["configId"] = p.configId;
    o["currentValue"] = p.currentValue;
    o["isUsed"] = p.isUsed;
    return o;
}

// The ordered type keeps insertion order, so pageId is written before itemId; plain nlohmann::json
// would sort the keys and swap them. Reordering these assignments changes the saved text.
ordered PreSelectedObject(const PreSelectedItemData& p) {
    ordered o;
    o["pageId"] = p.pageId;
    o["itemId"] = p.itemId;
    return o;
}

}  // namespace

std::filesystem::path PathOf(std::string_view name) {
    if (name.empty() || name.find('/') != name.npos || name.find('\\') != name.npos || name == "." ||
        name == "..") {
        engine::Log::Error("Refusing the save file name \"" + std::string(name) + "\"");
        return {};
    }
    return std::filesystem::path(engine::Application::persistentDataPath()) / FileNameOf(name);
}

// Unlike ReadListFile, this leaves an unreadable file in place and only logs the error.
std::string ReadFile(std::string_view name) {
    const std::filesystem::path file = PathOf(name);
    if (file.empty()) return {};
    engine::AtomicFile::ReadResult r = engine::AtomicFile::Read(file, kMaxFileBytes);
    if (!r.error.empty()) engine::Log::Error("Could not read " + file.string() + ": " + r.error);
    return std::move(r.bytes);
}

bool WriteFile(std::string_view content, std::string_view name) {
    const std::filesystem::path file = PathOf(name);
    if (file.empty()) return false;
    std::error_code ec;
    // The error code keeps this call from throwing; its value is not examined, and success is
    // judged by the write that follows.
    std::filesystem::create_directories(file.parent_path(), ec);
    const engine::FileWriteResult w = engine::AtomicFile::Write(file, content);
    if (!w.ok()) engine::Log::Error("Could not save the shop: " + w.error);
    return w.ok();
}

std::string ToJson(const std::vector<ItemProgress>& list, std::string_view listName) {
    return ListToJson(list, listName, ProgressObject);
}

std::string ToJson(const std::vector<PreSelectedItemData>& list, std::string_view listName) {
    return ListToJson(list, listName, PreSelectedObject);
}

// The checks stop at the first field that fails, which makes ListFromJson reject the whole list.
ListRead<ItemProgress> ItemProgressFromJson(std::string_view json) {
    return ListFromJson<ItemProgress>(json, [](const nlohmann::json& j, ItemProgress& p) {
        return ReadField(j, "configId", p.configId) && ReadField(j, "currentValue", p.currentValue) &&
               ReadField(j, "isUsed", p.isUsed);
    });
}

ListRead<PreSelectedItemData> PreSelectedFromJson(std::string_view json) {
    return ListFromJson<PreSelectedItemData>(json, [](const nlohmann::json& j, PreSelectedItemData& p) {
        return ReadField(j, "pageId", p.pageId) && ReadField(j, "itemId", p.itemId);
    });
}

std::vector<ItemProgress> ReadItemProgressFile(std::string_view name) {
    return ReadListFile<ItemProgress>(name, ItemProgressFromJson);
}

std::vector<PreSelectedItemData> ReadPreSelectedFile(std::string_view name) {
    return ReadListFile<PreSelectedItemData>(name, PreSelectedFromJson);
}

bool WriteJsonListToFile(const std::vector<ItemProgress>& list, std::string_view listName, std::string_view name) {
    return WriteFile(ToJson(list, listName), name);
}

// `listName` is the key inside the text and `name` the file; both are string views, so swapping
// them would still compile.
bool WriteJsonListToFile(const std::vector<PreSelectedItemData>& list, std::string_view listName,
                         std::string_view name) {
    return WriteFile(ToJson(list, listName), name);
}

}  // namespace drapa::DataReader
