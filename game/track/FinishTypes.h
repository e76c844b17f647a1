// FinishTypes: makes the pay-out finishes and their targets known to content files by name.
#pragma once

namespace drapa {
void RegisterFinishTypes();
}
