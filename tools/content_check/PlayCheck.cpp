// PlayCheck: the level sets played by the bot in child games.
#include "tools/content_check/PlayCheck.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace drapa::tools {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays the level templates of a content directory with the game's own bot and judges whether they
// can be won, can be lost and last a sensible time. PlayCheckMain turns the arguments into
// options, and RunPlayCheck lists the templates from the scene's JSON, then runs each seed twice,
// once with the best line and once with the worst. Worker threads start the child games and parse
// their output into Play records; the verdicts are formed after all workers have joined. The exit
// status is 0 when everything passes, 1 when a template fails and 2 when the check could not be
// made.
constexpr float kShortestLevel = 15.0f;  // game seconds
constexpr float kLongestLevel = 90.0f;
constexpr int kMaxLevelNumber = 10000;   // the walk that finds where a template first plays
constexpr size_t kMaxOutput = 4 << 20;   // a child's log beyond this is cut

// Log lines the game writes on purpose on every level (the formation's build report of the
// shop-less path); anything else at warning or error level fails the template.
const char* const kExpectedLogLines[] = {"error: Initilaizing balls at "};

// The level-set fields of the A/B component and the cohort each stands for.
const std::pair<const char*, const char*> kSetFields[] = {
    {"m_classicGenerator", "classic"},        {"m_harderGenerator", "harder"},
    {"m_shorterLevelsGenerator", "shorter"},  {"m_vertivalLevelsGenerator", "vertical"},
    {"m_bonusLevelGenerator", "bonus"},       {"m_pingPongLevelsGenerator", "pingpong"},
};

// Problems are added to errors instead of thrown, so one pass over the content can report several
// bad files.
std::optional<json> ReadJson(const std::string& contentDir, const std::string& relative, std::vector<std::string>& errors) {
    std::ifstream in(fs::path(contentDir) / (relative + ".json"));
    if (!in) {
        errors.push_back(relative + ".json: cannot be read");
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error yields a discarded value, which the next test
    // catches together with valid JSON that is not an object.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(relative + ".json: not a JSON object");
        return std::nullopt;
    }
    return doc;
}

// The result points into node, so the document must stay alive and unchanged while it is used.
const json* FindComponent(const json& node, const std::string& type) {
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (const json& c : *it)
            if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

// Depth-first search for a component; content trees are a few levels deep, the bound is for safety.
const json* FindComponentInTree(const json& node, const std::string& type, int depth = 0) {
    // The root is depth 0, so nodes down to depth 32 are examined and a component below that
    // counts as not found.
    if (depth > 32) return nullptr;
    if (const json* c = FindComponent(node, type)) return c;
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const json& child : *it)
            if (child.is_object())
                if (const json* c = FindComponentInTree(child, type, depth + 1)) return c;
    return nullptr;
}

// "prefab:prefabs/levels/a" -> "prefabs/levels/a"; anything else -> empty.
std::string PrefabPath(const json& ref) {
    if (!ref.is_string()) return {};
    std::string text = ref.get<std::string>();
    if (text.rfind("prefab:", 0) != 0) return {};
    text = text.substr(7);
    // A reference may name a component after the path: "prefab:levels/a:Foo" gives "levels/a".
    if (size_t colon = text.find(':'); colon != std::string::npos) text.resize(colon);
    return text;
}

// "@Harder Levels:LevelGenerationManager" -> "Harder Levels".
std::string SceneObjectName(const json& ref) {
    if (!ref.is_string()) return {};
    std::string text = ref.get<std::string>();
    if (text.rfind("@", 0) != 0) return {};
    text = text.substr(1);
    if (size_t colon = text.find(':'); colon != std::string::npos) text.resize(colon);
    return text;
}

// A level placed by number instead of list order. With from 5 and repeat 3 it matches 5, 8, 11 and
// so on; with repeat 0 it matches 5 alone.
struct Special {
    std::string file;
    int from = 0, repeat = 0;
    bool Matches(int n) const {
        const int d = n - from;
        return d >= 0 && (repeat == 0 ? d == 0 : (n == from || d % repeat == 0));
    }
};

// One child game: what to run, then what came of it. The level pointer refers into the template
// list, which has to outlive the plays.
struct Play {
    const TemplateToPlay* level = nullptr;
    unsigned seed = 0;
    bool worst = false;
    // Filled by the child run.
    int status = -1;
    bool ended = false, won = false;
    int balls = 0;
    float seconds = 0.0f;
    std::vector<std::string> logProblems;
};

// Runs argv[0] with argv, its stdout and stderr into `output`; returns the exit status (128 + signal
// when it was killed, -1 when it could not start).
int RunChild(const std::vector<std::string>& argv, std::string& output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    // The argument array is built before the fork because other threads are running: between fork
    // and exec the child may only make calls that are async-signal-safe.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit leaves the parent's copied stdio buffers unflushed
        // and its exit handlers unrun; 127 is the shell's status for a command that was not found.
        _exit(127);
    }
    // The parent has to give up its own write end, or read would never report the end of the
    // output.
    close(pipeFds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Reading goes on after the limit and drops the data, since a child facing a full pipe
        // would block and never exit. The size is tested before the append, so the last block may
        // overshoot by up to 4095 bytes.
        if (output.size() < kMaxOutput) output.append(buffer, size_t(n));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child killed by signal 9 gives 137, the convention shells use.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Reads one value from a line of space-separated key=value pairs. The leading space in the search
// keeps "balls" from matching inside "finish_balls=", and also means that a key at the very start
// of the line is not found.
std::string Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return {};
    const size_t from = at + key.size() + 2;
    // For the last field find returns npos; the count is then huge and substr cuts it at the end
    // of the line.
    return line.substr(from, line.find(' ', from) - from);
}

// Takes the result and the log problems from a child's output. If several result lines appear, the
// last one counts; with none, ended stays false and the verdict reports a level that never ended.
void ReadBotOutput(const std::string& output, Play& play) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("level ", 0) == 0 && line.find(" result=") != std::string::npos) {
            play.ended = true;
            play.won = Field(line, "result") == "won";
            // What reached the finish; the drapa itself holds none once the finish has taken them.
            const std::string balls = Field(line, "finish_balls"), seconds = Field(line, "game_s");
            // A missing or unreadable number leaves balls at its earlier value, and strtof gives 0
            // seconds for an empty text.
            std::from_chars(balls.data(), balls.data() + balls.size(), play.balls);
            play.seconds = std::strtof(seconds.c_str(), nullptr);
            continue;
        }
        if (line.rfind("warning: ", 0) != 0 && line.rfind("error: ", 0) != 0 && line.rfind("bot: error", 0) != 0)
            continue;
        bool expected = false;
        for (const char* known : kExpectedLogLines)
            expected = expected || line.rfind(known, 0) == 0;
        // Three lines are enough to explain a failure and keep a message repeated every frame from
        // flooding the report.
        if (!expected && play.logProblems.size() < 3) play.logProblems.push_back(line);
    }
}

// Collects every reason against a template, so one run shows them all. A level passes when the
// best line wins within the time limits, the worst line ends without winning and neither run left
// a log problem.
std::string Verdict(const Play& best, const Play& worst, std::vector<std::string>& why) {
    if (!best.ended) why.push_back("the level never ended (exit status " + std::to_string(best.status) + ")");
    else if (!best.won) why.push_back("the bot cannot win it");
    // Only a won best run is timed, and both limits are allowed: 15.0 s passes, 14.9 s does not.
    if (best.ended && best.won && (best.seconds < kShortestLevel || best.seconds > kLongestLevel)) {
        char text[96];
        std::snprintf(text, sizeof text, "it lasts %.1f s of game time (%.0f to %.0f wanted)", double(best.seconds),
                      double(kShortestLevel), double(kLongestLevel));
        why.push_back(text);
    }
    if (worst.ended && worst.won) why.push_back("the worst line wins it too: no choice matters");
    if (!worst.ended) why.push_back("the worst line never ended (exit status " + std::to_string(worst.status) + ")");
    for (const Play* p : {&best, &worst})
        for (const std::string& line : p->logProblems)
            why.push_back(std::string(p->worst ? "worst" : "best") + " line logged: " + line);
    return why.empty() ? "ok" : "FAIL";
}

}  // namespace

// Follows the references from the scene to the templates: the A/B component's fields name set
// objects, these lead to set files, and their LevelProvider lists the levels. Each template is
// returned with a level number at which the game would play it. Broken references go to errors and
// the walk continues with the next field.
std::vector<TemplateToPlay> ListTemplates(const std::string& contentDir, std::vector<std::string>& errors) {
    std::vector<TemplateToPlay> out;
    auto scene = ReadJson(contentDir, "scenes/main", errors);
    if (!scene) return out;
    // Set objects of the scene by their root name.
    std::map<std::string, std::string> setFiles;
    const json* abTest = nullptr;
    if (auto objects = scene->find("objects"); objects != scene->end() && objects->is_array()) {
        for (const json& o : *objects) {
            if (!o.is_object()) continue;
            if (!abTest) abTest = FindComponent(o, "ABTestGenerator");
            const std::string prefab = o.value("prefab", "");
            if (prefab.rfind("levels/", 0) != 0) continue;
            // The scene object's own name comes first, then the name in the set file, then the
            // path, because the A/B fields refer to sets by their name in the scene.
            if (auto set = ReadJson(contentDir, prefab, errors))
                setFiles[o.value("name", set->value("name", prefab))] = prefab;
        }
    }
    if (!abTest) {
        errors.push_back("scenes/main.json: no ABTestGenerator, so no level set to play");
        return out;
    }
    for (const auto& [field, cohort] : kSetFields) {
        auto ref = abTest->find(field);
        if (ref == abTest->end()) continue;
        const std::string setName = SceneObjectName(*ref);
        auto file = setFiles.find(setName);
        if (file == setFiles.end()) {
            errors.push_back(std::string("scenes/main.json: ") + field + " names '" + setName +
                             "', which is not a level set of the scene");
            continue;
        }
        auto set = ReadJson(contentDir, file->second, errors);
        const json* provider = set ? FindComponent(*set, "LevelProvider") : nullptr;
        if (!provider) {
            errors.push_back(file->second + ".json: no LevelProvider");
            continue;
        }
        std::vector<std::string> levels;
        std::vector<Special> specials;
        if (auto it = provider->find("levels"); it != provider->end() && it->is_array())
            for (const json& l : *it)
                if (std::string p = PrefabPath(l); !p.empty()) levels.push_back(p);
        if (auto it = provider->find("specialLevels"); it != provider->end() && it->is_array())
            for (const json& s : *it)
                if (s.is_object())
                    if (std::string p = PrefabPath(s.value("Template", json())); !p.empty())
                        specials.push_back({p, s.value("From", 0), s.value("Repeat", 0)});
        // Authored levels come in list order at the numbers no special level takes.
        std::vector<std::pair<std::string, int>> plays;
        size_t next = 0;
        // Finds the number at which each authored level first plays. With levels A, B, C and a
        // special at 3, they get 1, 2 and 4. The upper bound ends the walk even if a special
        // matches every number.
        for (int n = 1; n <= kMaxLevelNumber && next < levels.size(); ++n) {
            bool special = false;
            for (const Special& s : specials)
                special = special || s.Matches(n);
            if (!special) plays.push_back({levels[next++], n});
        }
        // A repeating special is played once, at its first number, since later repeats use the
        // same template.
        for (const Special& s : specials)
            if (s.from >= 1 && s.from <= kMaxLevelNumber) plays.push_back({s.file, s.from});
        for (const auto& [path, n] : plays) {
            // The path serves as the name until the template's own document supplies one; pieces
            // stays 0 when there is no AmountGenerationModifier.
            TemplateToPlay t{setName, cohort, path, path, n, 0};
            if (auto doc = ReadJson(contentDir, path, errors)) {
                t.name = doc->value("name", path);
                if (const json* amount = FindComponentInTree(*doc, "AmountGenerationModifier"))
                    t.pieces = amount->value("NumberOfTemplates", 0);
            }
            out.push_back(t);
        }
    }
    return out;
}

int RunPlayCheck(const PlayCheckOptions& options) {
    std::vector<std::string> errors;
    std::vector<TemplateToPlay> templates = ListTemplates(options.contentDir, errors);
    for (const std::string& e : errors)
        std::printf("drapa-content-check: %s\n", e.c_str());
    // A content error stops the check before any game starts, even when it concerns a set that the
    // options would have filtered out.
    if (!errors.empty()) return 2;
    if (!options.sets.empty())
        std::erase_if(templates, [&](const TemplateToPlay& t) {
            return std::none_of(options.sets.begin(), options.sets.end(),
                                [&](const std::string& s) { return s == t.setName || s == t.cohort; });
        });
    if (templates.empty()) {
        std::printf("drapa-content-check: no level template to play\n");
        return 2;
    }
    std::vector<Play> plays;
    // Each play keeps the address of its template, so templates must not be changed from here on.
    // The best run is directly followed by its worst run, and the report below relies on that
    // pairing.
    for (const TemplateToPlay& t : templates)
        for (unsigned seed : options.seeds)
            for (bool worst : {false, true})
                plays.push_back(Play{.level = &t, .seed = seed, .worst = worst, .logProblems = {}});
    // The atomic counter hands each index to exactly one worker. Workers write only to their own
    // Play and the vector no longer changes size, so no lock is needed.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < plays.size();) {
            Play& p = plays[i];
            const fs::path data = fs::path(options.workDir) /
                                  (p.level->cohort + "-" + std::to_string(p.level->level) + "-" +
                                   std::to_string(p.seed) + (p.worst ? "-worst" : "-best"));
            std::error_code ec;
            // Saved progress from an earlier run in the same work directory would change the game,
            // so each run starts with no data directory. The name holds cohort, level, seed and
            // line, as in "classic-3-5-worst".
            fs::remove_all(data, ec);
            std::vector<std::string> argv = {options.drapa,   "--headless",        "--bot",
                                             "--levels",      "1",                 "--level",
                                             std::to_string(p.level->level), "--seed", std::to_string(p.seed),
                                             "--cohort",      p.level->cohort,     "--content-dir",
                                             options.contentDir, "--data-dir",     data.string()};
            if (p.worst) argv.push_back("--bot-worst");
            // The level alone is judged: no video offer (more balls, invincibility) helps either line.
            argv.push_back("--bot-videos");
            argv.push_back("never");
            std::string output;
            p.status = RunChild(argv, output);
            ReadBotOutput(output, p);
            // A bad exit status must fail the template even when the log shows nothing; when there
            // are log problems already, they fail it by themselves.
            if (p.status != 0 && p.logProblems.empty())
                p.logProblems.push_back("exit status " + std::to_string(p.status));
            fs::remove_all(data, ec);
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < std::max(1, options.jobs); ++j)
        workers.emplace_back(worker);
    // The results may be read only after every join, which also makes the workers' writes visible
    // to this thread.
    for (std::thread& w : workers)
        w.join();

    std::printf("%-18s %-16s %5s %6s %5s %-5s %-5s %7s %6s\n", "set", "template", "level", "pieces", "seed",
                "best", "worst", "game_s", "balls");
    int failed = 0;
    std::vector<std::string> failures;
    // Steps over best and worst pairs: runs 0 and 1 form the first row, 2 and 3 the second.
    for (size_t i = 0; i + 1 < plays.size(); i += 2) {
        const Play& best = plays[i];
        const Play& worst = plays[i + 1];
        std::vector<std::string> why;
        const std::string verdict = Verdict(best, worst, why);
        auto result = [](const Play& p) { return !p.ended ? "none" : p.won ? "won" : "lost"; };
        std::printf("%-18s %-16s %5d %6d %5u %-5s %-5s %7.1f %6d %s\n", best.level->setName.c_str(),
                    best.level->name.c_str(), best.level->level, best.level->pieces, best.seed, result(best),
                    result(worst), double(best.seconds), best.balls, verdict.c_str());
        for (const std::string& w : why)
            failures.push_back(best.level->setName + " / " + best.level->name + " (" + best.level->file +
                               ", level " + std::to_string(best.level->level) + ", seed " +
                               std::to_string(best.seed) + "): " + w);
        failed += why.empty() ? 0 : 1;
    }
    for (const std::string& f : failures)
        std::printf("FAIL %s\n", f.c_str());
    std::printf("drapa-content-check: played %zu templates, %zu runs, %d failed\n", templates.size(),
                plays.size(), failed);
    return failed == 0 ? 0 : 1;
}

int PlayCheckMain(const std::vector<std::string>& args, const std::string& self) {
    PlayCheckOptions o;
    // By default the game is looked for one directory above this tool:
    // "build/tools/drapa-content-check" gives "build/drapa".
    o.drapa = (fs::path(self).parent_path() / ".." / "drapa").lexically_normal().string();
    // The process id keeps checks that run at the same time out of each other's data.
    o.workDir = (fs::temp_directory_path() / ("drapa-play-check-" + std::to_string(getpid()))).string();
    bool thorough = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument and moves the index past it. At the end of the list it
        // gives null, so a trailing "-j" falls through to the usage text.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        const std::string* v = nullptr;
        if (a == "--play") {
            continue;
        } else if (a == "--thorough") {
            thorough = true;
        } else if ((a == "--drapa" || a == "--set" || a == "--work-dir" || a == "-j") && (v = value())) {
            if (a == "--drapa") o.drapa = *v;
            if (a == "--set") o.sets.push_back(*v);
            if (a == "--work-dir") o.workDir = *v;
            if (a == "-j") {
                auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), o.jobs);
                // The whole text has to be a number: "4x" stops before the end and is refused, as
                // are 0, 65 and a value too large for an int.
                if (ec != std::errc() || end != v->data() + v->size() || o.jobs < 1 || o.jobs > 64) {
                    std::fprintf(stderr, "drapa-content-check: -j wants 1 to 64, not '%s'\n", v->c_str());
                    return 2;
                }
            }
        } else if (a.rfind("-", 0) != 0 && o.contentDir.empty()) {
            o.contentDir = a;
        } else {
            std::fputs("usage: drapa-content-check --play [--thorough] [--set NAME]... [-j N] [--drapa PATH]\n"
                       "                          [--work-dir DIR] CONTENT_DIR\n",
                       stderr);
            return 2;
        }
    }
    if (o.contentDir.empty()) {
        std::fputs("drapa-content-check: --play needs the CONTENT_DIR\n", stderr);
        return 2;
    }
    o.contentDir = fs::absolute(o.contentDir).string();
    // Tested once here, so a wrong path gives one clear message instead of a failed exec in every
    // run.
    if (access(o.drapa.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "drapa-content-check: no game to play with at '%s' (pass --drapa)\n", o.drapa.c_str());
        return 2;
    }
    // Four seeds with two lines each make eight runs per template.
    if (thorough) o.seeds = {3, 5, 8, 13};
    std::error_code ec;
    fs::create_directories(o.workDir, ec);
    const int status = RunPlayCheck(o);
    fs::remove_all(o.workDir, ec);
    return status;
}

}  // namespace drapa::tools
