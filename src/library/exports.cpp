#include "library/r211exports.h"

#include <optional>

#include "integration/correspondencias.h"
#include "library/libraryload.h"
#include "library/lifecycle.h"
#include "library/reportexport.h"
#include "library/reportforms.h"
#include "platform/ui/guard.h"

namespace {

// What lives from load to unload; everything else is the library context of the exports.
std::optional<vrexa::integration::CorrespondenceTables> correspondences;

// No exception may unwind into the host: whatever escapes an export is shown in the standard
// error box and the export returns.
template <class F>
void atBoundary(F&& work) noexcept {
  const vrexa::library::ExportCall call;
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

#if !defined(_WIN32)
// Load and unload of the shared object (on Windows, DllMain reports them).
struct LibraryLoad {
  LibraryLoad() { vrexa::library::libraryLoaded(); }
  ~LibraryLoad() { vrexa::library::libraryUnloaded(); }
};

const LibraryLoad libraryLoad;
#endif

}  // namespace

namespace vrexa::library {

// Loading builds only the constant tables (the correspondences, the exported report forms);
// everything else waits for the first export. At unload the reverse.
void libraryLoaded() {
  correspondences.emplace();
  registerReportForms();
}

void libraryUnloaded() {
  vrexa::ui::guard([] { unloadLibrary(); });
  correspondences.reset();
}

}  // namespace vrexa::library

extern "C" {

R211_EXPORT void R211_CALL DBSyncXE(std::uintptr_t, std::uintptr_t, const char* parameterText) {
  started([parameterText] { vrexa::library::syncConnection(parameterText); });
}

R211_EXPORT void R211_CALL SetEmpresa(double company) {
  started([company] { vrexa::library::setCompany(company); });
}

R211_EXPORT void R211_CALL Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara(std::uintptr_t,
                                                                         std::uintptr_t modal) {
  started([modal] {
    vrexa::library::openReportForm(QString::fromLatin1(vrexa::library::kR211Export),
                                   (modal & 0xFF) != 0);
  });
}

R211_EXPORT void R211_CALL LibExit() {
  atBoundary([] { vrexa::library::LibExit(); });
}
}
