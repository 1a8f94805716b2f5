/*
 * Holds no module reference; the unload, not LibExit, ends the application object.
 */
#include "library/modulehold.h"

namespace vrexa::library {

void holdModule() {}
void releaseModuleHold() {}

bool applicationEndsAtLibExit() {
  // With false, LibExit never sets applicationEndPending, so finishLibExit returns at once.
  return false;
}

}  // namespace vrexa::library
