#pragma once

namespace hm {

/// Runs the game with the given command line; returns the process exit code
/// (2 for a bad argument, script or configuration).
int RunApp(int argc, char** argv);

/// Runs run(argc, argv) so that nothing it throws leaves the process as an
/// abort: an escaped exception is one line on stderr and exit code 1.
int RunGuarded(int argc, char** argv, int (*run)(int, char**));

}  // namespace hm
