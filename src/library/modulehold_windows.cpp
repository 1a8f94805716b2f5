#include <windows.h>

#include <utility>

#include "library/modulehold.h"

namespace vrexa::library {

namespace {

HMODULE held = nullptr;

}  // namespace

void holdModule() {
  if (held) return;
  // Counts one more load of the module holding this code, as LoadLibrary would.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&holdModule),
                     &held);
}

// Only ever called from an export: the host still holds its own reference, so the module stays.
void releaseModuleHold() {
  if (HMODULE module = std::exchange(held, nullptr)) FreeLibrary(module);
}

bool applicationEndsAtLibExit() {
  return true;
}

}  // namespace vrexa::library
