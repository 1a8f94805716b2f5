#include "library/r211exports.h"

#include <utility>

#include "integration/correspondencias.h"
#include "library/libraryload.h"
#include "library/lifecycle.h"
#include "library/reportexport.h"
#include "platform/ui/guard.h"

namespace {

// The start-up block has run and its work has not been released at unload.
bool started = false;

// Windows forbids creating windows while the loader holds its lock, so there the start-up
// block waits for the first export call.
#if defined(_WIN32)
constexpr bool kStartAtLoad = false;
#else
constexpr bool kStartAtLoad = true;
#endif

void startOnce() {
  if (started) return;
  started = true;
  vrexa::library::LibraryMain();
}

// No exception may unwind into the host: whatever escapes an export is shown in the standard
// error box and the export returns.
template <class F>
void atBoundary(F&& work) noexcept {
  vrexa::ui::guard([&] {
    startOnce();
    work();
  });
}

#if !defined(_WIN32)
// Load and unload of the shared object.
struct LibraryLoad {
  LibraryLoad() { vrexa::library::libraryLoaded(); }
  ~LibraryLoad() { vrexa::library::libraryUnloaded(); }
};

const LibraryLoad libraryLoad;
#endif

}  // namespace

namespace vrexa::library {

void libraryLoaded() {
  integration::buildCorrespondencias();
  if (kStartAtLoad) ui::guard([] { startOnce(); });
}

void libraryUnloaded() {
  if (std::exchange(started, false)) ui::guard([] { unloadLibrary(); });
  integration::releaseCorrespondencias();
}

void processEnding() {
  started = false;
}

}  // namespace vrexa::library

extern "C" {

R211_EXPORT void R211_CALL DBSyncXE(std::uintptr_t, std::uintptr_t, const char* parameterText) {
  atBoundary([parameterText] { vrexa::library::syncConnection(parameterText); });
}

R211_EXPORT void R211_CALL SetEmpresa(double company) {
  atBoundary([company] { vrexa::library::setCompany(company); });
}

R211_EXPORT void R211_CALL Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara(std::uintptr_t,
                                                                         std::uintptr_t modal) {
  atBoundary([modal] { vrexa::library::openReportForm((modal & 0xFF) != 0); });
}

R211_EXPORT void R211_CALL LibExit() {
  atBoundary([] { vrexa::library::LibExit(); });
}
}
