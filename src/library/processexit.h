#pragma once

namespace vrexa::library {

// Whether the library is being released because the process is ending (return from main,
// exit(), or the process detaching it on Windows) rather than unloaded by a host that goes on
// running. When the process ends, other libraries' static objects (Qt's among them) may
// already be gone, so Qt objects are then left to the operating system.

// Starts watching for the end of the process; called at start-up, once is enough.
void watchProcessExit();
// Marks the process as ending. Also for a Windows DllMain: DLL_PROCESS_DETACH with a non-null
// lpReserved means the process is terminating, a null one a FreeLibrary while it lives.
void markProcessEnding();
bool processIsEnding();
// At a real unload: stops watching, so that nothing of this library is left to run at exit.
void stopWatchingProcessExit();

}  // namespace vrexa::library
