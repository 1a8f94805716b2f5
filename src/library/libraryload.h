#pragma once

namespace vrexa::library {

// The library's load and unload as the system's loader reports them (a static object on
// Linux, DllMain on Windows).
//
// At load: the constant tables only; the start-up block runs at load where the loader allows
// it, else at the first export call.
void libraryLoaded();
// The host unloads the library while its process goes on: everything the library made goes.
void libraryUnloaded();
// The process is ending: its other threads are gone, so nothing is torn down any more.
void processEnding();

}  // namespace vrexa::library
