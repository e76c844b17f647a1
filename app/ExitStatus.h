// ExitStatus: the process statuses of the drapa executable, as --help lists them.
#pragma once

#include "engine/runtime/Application.h"

namespace drapa::app {

enum ExitStatus : int {
    kExitOk = 0,
    kExitCannotStart = 1,
    kExitBadCommandLine = 2,
    kExitBotLevelHung = 3,
    kExitBotNoLevel = 4,
    kExitScreenshotFailed = 5,
    kExitContentCannotMakeALevel = engine::Application::kContentFailureStatus,
    kExitBotScreenStuck = 7,
};

}  // namespace drapa::app
