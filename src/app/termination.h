#pragma once

namespace Termination {
// SIGTERM and SIGINT quit the event loop, so the run ends like a closed window.
void install();
} // namespace Termination
