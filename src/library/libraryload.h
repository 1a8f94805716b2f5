#pragma once

namespace vrexa::library {

// The library's load and unload as the system's loader reports them (a static object on
// Linux, DllMain on Windows). At load: the constant tables only. At unload: what the library
// made goes, unless the process is ending (see processexit.h).
void libraryLoaded();
void libraryUnloaded();

}  // namespace vrexa::library
