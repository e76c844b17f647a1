// PlayCheck: plays every level template of every level set with the bot, headless, in child
// `drapa` processes, and judges each one: the bot's best line must win within 15 to 90 s of game
// time without a warning or an error in the log, and its worst line (worst gates, no loose balls)
// must lose, or the template's choices do not matter. Prints a table and a line per failure naming
// the set and the template. Depends on the content's files only (it reads the main scene and the
// set and template files as JSON) and on POSIX processes.
#pragma once

#include <string>
#include <vector>

namespace drapa::tools {

struct PlayCheckOptions {
    std::string contentDir;          // the content folder the child games read
    std::string drapa;               // the game executable
    std::string workDir;             // children's data folders go under it
    std::vector<unsigned> seeds{3};  // one play of each line per seed
    std::vector<std::string> sets;   // empty: every set; else the sets' names or cohorts
    int jobs = 2;                    // children at once
};

// One level template as the set plays it: at the first level number that shows it.
struct TemplateToPlay {
    std::string setName;     // "Harder Levels"
    std::string cohort;      // "harder"
    std::string name;        // the template root's name, as the bot prints it
    std::string file;        // its content path, "prefabs/levels/harder/hard_01"
    int level = 1;           // the level number that plays it
    int pieces = 0;          // pieces in its chain
};

// The templates of every level set in the main scene, in set and list order; `errors` gets a line
// for anything that stops a set from being listed.
std::vector<TemplateToPlay> ListTemplates(const std::string& contentDir, std::vector<std::string>& errors);

// Plays and judges; returns the process exit status (0 all good, 1 a template failed, 2 the sets
// could not be listed).
int RunPlayCheck(const PlayCheckOptions& options);

// `drapa-content-check --play ...`: parses the play options and runs the check.
int PlayCheckMain(const std::vector<std::string>& args, const std::string& self);

}  // namespace drapa::tools
