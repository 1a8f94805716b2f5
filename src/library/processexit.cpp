#include "library/processexit.h"

namespace vrexa::library {

namespace {

bool ending = false;

}  // namespace

void markProcessEnding() {
  ending = true;
}

bool processIsEnding() {
  return ending;
}

}  // namespace vrexa::library

#if defined(_WIN32)

namespace vrexa::library {

// Windows says it through DllMain's lpReserved: see markProcessEnding().
void watchProcessExit() {}
void stopWatchingProcessExit() {}

}  // namespace vrexa::library

#else

// The C++ runtime's exit-handler registry. An entry registered under a key of our own runs
// at exit() in reverse order of registration, so before the library's own static destructors
// that were registered at load; a dlclose runs only the entries of the library's own handle,
// so this one is then dropped by hand before the code it points to goes away.
extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* key);
extern "C" void __cxa_finalize(void* key);

namespace vrexa::library {

namespace {

char exitKey;
bool watching = false;

void onProcessExit(void*) {
  markProcessEnding();
}

}  // namespace

void watchProcessExit() {
  if (watching) return;
  watching = __cxa_atexit(&onProcessExit, nullptr, &exitKey) == 0;
}

void stopWatchingProcessExit() {
  if (!watching) return;
  watching = false;
  const bool wasEnding = ending;
  __cxa_finalize(&exitKey);  // runs and removes the entry
  ending = wasEnding;
}

}  // namespace vrexa::library

#endif
