// AppOptions: argument parsing with errors that say what was wrong.
#include "app/AppOptions.h"

#include <charconv>

#include "game/flow/LevelTracker.h"
#include "game/generation/LevelSetCohort.h"

namespace drapa::app {

namespace {
// Accepts only text that is a non-negative decimal number from its first character to its last.
// from_chars skips no spaces and takes no plus sign, so " 5" and "+5" fail, and so does empty
// text.
bool ParseCount(const std::string& text, long& out) {
    // A value too large for long comes back as an error in ec and leaves out unchanged, so out
    // means something only when the function returns true.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing characters: "12x" parses as 12 but stops at the x. The sign
    // check is needed because from_chars reads "-3" into a signed long without complaint.
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}
}  // namespace

// Walks the arguments once, left to right, filling the options as it goes. The first bad argument
// sets error and returns at once, so the options then hold only what came before it; callers must
// look at error before using them. A repeated option overwrites the earlier one.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    // An alias into the result, so each early return of r carries the options read so far.
    AppOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the option's own element. It still names the option after value() has moved i
        // on to the next argument, which the shared branches and their messages rely on.
        const std::string& a = args[i];
        // Fetches the argument after the current option and consumes it: the increment of i here
        // plus the loop's own skips past it. With "--frames 60" at indexes 0 and 1, i becomes 1
        // here and the loop goes on at 2. The next argument is taken whatever it looks like, even
        // if it starts with dashes.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = std::string(name) + " needs a value";
                return nullptr;
            }
            // The pointer goes into args, which is not changed during parsing, so it stays valid
            // for the rest of the branch.
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a bad argument later in the line still sets
            // error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--bot-upgrades") {
            const std::string* v = value("--bot-upgrades");
            // Null means value() has already written the error, so the branch only has to return.
            if (!v) return r;
            if (*v != "on" && *v != "off") {
                r.error = "--bot-upgrades is on or off, not '" + *v + "'";
                return r;
            }
            // The check above leaves just two spellings, so anything that is not "on" is "off"
            // here.
            o.botUpgrades = *v == "on";
        } else if (a == "--levels" || a == "--level" || a == "--seed") {
            // Three numeric options share this branch; the range and the destination are picked by
            // name. The option's own text goes to value() so that its error names the right one.
            const std::string* v = value(a.c_str());
            if (!v) return r;
            long n = 0;
            // Levels stop where the game's level numbers do; a seed is any 32-bit word.
            const long most = a == "--seed" ? 0xffffffffL : long(LevelTracker::MAX_LEVEL);
            // Zero is a usable seed but neither a level number nor a count of levels.
            const long least = a == "--seed" ? 0 : 1;
            // ParseCount runs first, so n is compared with the range only if it was read. For
            // "--level 0" the parse succeeds and the lower bound of 1 refuses it.
            if (!ParseCount(*v, n) || n < least || n > most) {
                r.error = a + " wants a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
                          ", not '" + *v + "'";
                return r;
            }
            if (a == "--levels") o.levels = n;
            if (a == "--level") o.level = n;
            // The range check above keeps n within 32 bits, so the cast loses nothing.
            if (a == "--seed") o.seed = uint32_t(n);
        } else if (a == "--bot-videos") {
            const std::string* v = value("--bot-videos");
            if (!v) return r;
            if (*v != "always" && *v != "never" && *v != "random") {
                r.error = "--bot-videos is always, never or random, not '" + *v + "'";
                return r;
            }
            // Kept as text, but only one of the three checked words can get here; the field's
            // default is one of them too.
            o.botVideos = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return r;
            // An empty path is refused because the empty string already stands for "not given" in
            // this field. The other file and folder options that make this check do it for the
            // same reason.
            if (v->empty()) {
                r.error = "--screenshot wants a file, not an empty text";
                return r;
            }
            o.screenshot = *v;
        } else if (a == "--remote-config") {
            const std::string* v = value("--remote-config");
            if (!v) return r;
            if (v->empty()) {
                r.error = "--remote-config wants a file, not an empty text";
                return r;
            }
            o.remoteConfig = *v;
        } else if (a == "--cohort") {
            const std::string* v = value("--cohort");
            if (!v) return r;
            bool known = false;
            // The accepted names come from kLevelSetCohorts, while the error below and the help
            // text spell them out by hand. A change to that list has to be carried over to both.
            for (std::string_view name : kLevelSetCohorts)
                known = known || name == *v;
            if (!known) {
                r.error = "--cohort is classic, harder, shorter, vertical, bonus or pingpong, not '" + *v + "'";
                return r;
            }
            o.cohort = *v;
        } else if (a == "--bot-worst") {
            o.botWorst = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return r;
            long n = 0;
            // Unlike the level options this has no upper limit besides what a long holds, and 0 is
            // accepted.
            if (!ParseCount(*v, n)) {
                r.error = "--frames wants a whole number of frames, not '" + *v + "'";
                return r;
            }
            // The field is optional, so "--frames 0" remains distinct from no --frames at all.
            o.frames = n;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return r;
            if (v->empty()) {
                r.error = "--data-dir wants a folder, not an empty text";
                return r;
            }
            o.dataDir = *v;
        } else if (a == "--content-dir") {
            const std::string* v = value("--content-dir");
            if (!v) return r;
            if (v->empty()) {
                r.error = "--content-dir wants a folder, not an empty text";
                return r;
            }
            o.contentDir = *v;
        } else if (a == "--platform") {
            const std::string* v = value("--platform");
            if (!v) return r;
            if (*v == "android") {
                o.android = true;
            } else if (*v == "desktop") {
                // Desktop is the default, but the assignment matters when an earlier --platform
                // android is being overridden.
                o.android = false;
            } else {
                r.error = "--platform is android or desktop, not '" + *v + "'";
                return r;
            }
        } else if (a == "--ads" || a == "--channel" || a == "--server-config") {
            // Three text options share this branch, and the nested conditional below selects the
            // string that receives the value. Only the channel is checked here; the other two are
            // stored as given.
            const std::string* v = value(a.c_str());
            if (!v) return r;
            if (a == "--channel" && (v->empty() || v->size() > 64)) {
                r.error = "--channel wants a name of 1 to 64 characters";
                return r;
            }
            (a == "--ads" ? o.ads : a == "--channel" ? o.channel : o.serverConfig) = *v;
        } else if (a == "--review-build") {
            o.reviewBuild = true;
        } else if (a == "--test-build") {
            o.testBuild = true;
        } else if (a == "--analytics-stdout") {
            o.analyticsStdout = true;
        } else {
            // Names are matched whole, so stray words and joined forms such as "--frames=60" end
            // here.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Rules between options wait until the loop is over, so "--bot --headless" and "--headless
    // --bot" are treated alike.
    if (o.bot && !o.headless) r.error = "--bot plays headless: add --headless";
    // This cannot overwrite the error above: that one needs bot set, this one needs it clear.
    if (o.botWorst && !o.bot) r.error = "--bot-worst is a way for the bot to play: add --bot";
    // An empty error at this point means the whole command line was accepted.
    return r;
}

// Returns the text and leaves the printing to the caller. Defaults and limits in it are typed by
// hand: the level limit repeats LevelTracker::MAX_LEVEL, and "random", "normal" and "on" repeat
// the initial values in AppOptions. Change them together.
std::string HelpText() {
    // The adjacent literals join into one string, so each line of help needs its own newline
    // escape, and quotes inside the JSON samples must be escaped.
    return "usage: drapa [options]\n"
           "\n"
           "A one-finger runner: steer the drapa, a formation of balls, down the road.\n"
           "\n"
           "options:\n"
           "  --help, -h            show this text and exit\n"
           "  --version             print the version and exit\n"
           "  --headless            run without a window or sound (null renderer and audio)\n"
           "  --frames N            run N frames, then exit with status 0\n"
           "  --offline             start without an internet connection (the offline guard holds\n"
           "                        the start once FlightModeConfig.AllowedGames games were played)\n"
           "  --bot                 with --headless: a bot plays through the screens, a line per level\n"
           "  --bot-upgrades on|off with --bot: buy the ball upgrade between levels whenever the\n"
           "                        diamonds reach (default on)\n"
           "  --levels N            with --bot: stop after N levels have ended (default 1, at most 100000)\n"
           "  --bot-videos P        with --bot: take every video offer (always), none (never) or each\n"
           "                        by a coin toss from the seed (random, the default)\n"
           "  --level K             start at level K, 1 to 100000 (stored as the player's level)\n"
           "  --seed S              seed the game's random generator (same seed and input, same run)\n"
           "  --remote-config FILE  the remote configuration records, by record and field, e.g.\n"
           "                        {\"AbTestConfig\": {\"UseSounds\": false},\n"
           "                         \"FlightModeConfig\": {\"AllowedGames\": 0}}\n"
           "  --cohort NAME         play the level set of a cohort: classic, harder, shorter, vertical,\n"
           "                        bonus or pingpong (the same as {\"AbTestConfig\": {\"HarderLevels\": true}}\n"
           "                        and so on in --remote-config; this wins over the file's set flags)\n"
           "  --bot-worst           with --bot: take the worst gate of every row, no loose balls and\n"
           "                        run into walls (shows whether a level's choices matter)\n"
           "  --screenshot FILE     render offscreen (no display needed), write the last frame to FILE\n"
           "                        as PNG and exit; with --frames N that is frame N (default 90)\n"
           "  --data-dir DIR        keep the player's files in DIR\n"
           "                        (default $XDG_DATA_HOME/drapa, else ~/.local/share/drapa)\n"
           "  --content-dir DIR     read the game's content from DIR (default: content/ of the install)\n"
           "  --platform P          android or desktop (default desktop); android runs the phone's\n"
           "                        branches: 0.025 s physics step, Android-only screens and calls\n"
           "\n"
           "publisher host (ads and analytics are simulated on desktop):\n"
           "  --ads FILE            ad policy as JSON, per position or as \"default\": fill and failure\n"
           "                        rates (0..1), watch_seconds, ecpm, from_level, e.g.\n"
           "                        {\"positions\": {\"double_mfzs\": {\"fill\": 0.5, \"failure\": 0.2}}}\n"
           "                        (default: every position ready, success after 2 s)\n"
           "  --channel NAME        distribution channel the host reports (default normal; oppo, vivo,\n"
           "                        huawei, common, sucai, opposd)\n"
           "  --review-build        a build for app-store reviewers (OrboChannel.isPingCe): every ad\n"
           "                        reads ready, rewarded videos grant at once, no push ad\n"
           "  --test-build          a test build (OrboChannel.isTest, read by the economy screens)\n"
           "  --server-config FILE  the host's server configuration, JSON of key -> text\n"
           "                        (default: content's platform/server_config.json, \"jg\" = 90)\n"
           "  --analytics-stdout    also print every analytics event (kept in DATA/analytics.jsonl)\n"
           "\n"
           "in the window: Escape is the back key, F8 switches the simulated internet connection\n"
           "\n"
           "exit status:\n"
           "  0  the run ended as asked (window closed, --frames or --levels reached)\n"
           "  1  the game could not start (no content, no display)\n"
           "  2  the command line was refused\n"
           "  3  with --bot: a level hung (not ready, or still running, after 5 minutes of game time),\n"
           "     or the offline guard held its start\n"
           "  4  with --bot: the game never offered a level to play\n"
           "  5  the screenshot could not be written\n"
           "  6  the content cannot make a level (the error line names the file)\n"
           "  7  with --bot: a screen offered nothing to press for a minute\n";
}

}  // namespace drapa::app
