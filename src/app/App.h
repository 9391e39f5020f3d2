#pragma once

namespace hm {

/// Runs the game with the given command line; returns the process exit code
/// (2 for a bad argument, script or configuration).
int RunApp(int argc, char** argv);

}  // namespace hm
