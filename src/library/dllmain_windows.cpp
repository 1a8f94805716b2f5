// The Windows loader's notifications for r211.dll. They run while the loader holds its lock:
// no window, thread or library may be created or waited for here, so load does no more than
// fill constant tables; the start-up block waits for the first export call.
#include <windows.h>

#include "library/libraryload.h"
#include "library/processexit.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(module);
      vrexa::library::libraryLoaded();
      break;
    case DLL_PROCESS_DETACH:
      // A non-null `reserved`: the process is ending rather than freeing the library.
      if (reserved) vrexa::library::markProcessEnding();
      vrexa::library::libraryUnloaded();
      break;
    default:
      break;
  }
  return TRUE;
}
