// drapa: the executable. Parses the command line and runs the game, windowed or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ExitStatus.h"
#include "app/GameApp.h"

// A parse error ends the run before help or version is looked at, and help wins when both are
// given. Only past these checks is a GameApp built, and the result of its Run becomes the
// process's exit status.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    drapa::app::ParseResult parsed = drapa::app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "drapa: %s\nTry 'drapa --help'.\n", parsed.error.c_str());
        return drapa::app::kExitBadCommandLine;
    }
    if (parsed.options.help) {
        std::fputs(drapa::app::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("drapa %s\n", DRAPA_VERSION);
        return 0;
    }
    drapa::app::GameApp app(parsed.options);
    return app.Run();
}
