#pragma once

namespace vrexa::library {

// While the library has windows or an application object alive, its code has to stay mapped: a
// host that frees it without LibExit would otherwise leave the system calling into code that is
// gone. On Windows the library holds a reference to its own module from start-up until LibExit
// has ended everything, and it ends everything there, since the unload runs under the loader's
// lock, where neither threads nor windows may be waited for. Elsewhere the unload itself ends it
// all, and there is nothing to hold.
void holdModule();
void releaseModuleHold();

// Whether LibExit also ends the application object and the hidden window (else the unload does).
bool applicationEndsAtLibExit();

}  // namespace vrexa::library
