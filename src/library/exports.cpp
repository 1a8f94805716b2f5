#include "library/r211exports.h"

#include "integration/correspondencias.h"
#include "library/lifecycle.h"
#include "library/reportexport.h"
#include "platform/ui/guard.h"

namespace {

// No exception may unwind into the host: whatever escapes an export is shown in the standard
// error box and the export returns.
template <class F>
void atBoundary(F&& work) noexcept {
  vrexa::ui::guard(std::forward<F>(work));
}

// The work of an export that needs the library started: the first one called starts it.
template <class F>
void started(F&& work) noexcept {
  atBoundary([&work] {
    vrexa::library::startLibrary();
    work();
  });
}

// Load and unload of the library. Loading builds only the constant correspondence tables;
// everything else waits for the first export. At unload the reverse.
struct LibraryLoad {
  LibraryLoad() { vrexa::integration::buildCorrespondencias(); }
  ~LibraryLoad() {
    atBoundary([] { vrexa::library::unloadLibrary(); });
    vrexa::integration::releaseCorrespondencias();
  }
};

const LibraryLoad libraryLoad;

}  // namespace

extern "C" {

R211_EXPORT void R211_CALL DBSyncXE(std::uintptr_t, std::uintptr_t, const char* parameterText) {
  started([parameterText] { vrexa::library::syncConnection(parameterText); });
}

R211_EXPORT void R211_CALL SetEmpresa(double company) {
  started([company] { vrexa::library::setCompany(company); });
}

R211_EXPORT void R211_CALL Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara(std::uintptr_t,
                                                                         std::uintptr_t modal) {
  started([modal] { vrexa::library::openReportForm((modal & 0xFF) != 0); });
}

R211_EXPORT void R211_CALL LibExit() {
  atBoundary([] { vrexa::library::LibExit(); });
}
}
