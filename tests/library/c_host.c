/* A host that is not a Qt program: loads the plug-in by file name, calls every export and
   unloads it. Arguments: the library's path and the connection parameter text. The report
   form is opened without waiting, so nothing blocks. Exit status 0 when all went through. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>

typedef void (*SyncFn)(uintptr_t, uintptr_t, const char*);
typedef void (*CompanyFn)(double);
typedef void (*ReportFn)(uintptr_t, uintptr_t);
typedef void (*ExitFn)(void);

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "uso: c_host BIBLIOTECA PARAMETROS\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  SyncFn sync = (SyncFn)dlsym(library, "DBSyncXE");
  CompanyFn company = (CompanyFn)dlsym(library, "SetEmpresa");
  ReportFn report = (ReportFn)dlsym(library, "Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara");
  ExitFn libExit = (ExitFn)dlsym(library, "LibExit");
  if (!sync || !company || !report || !libExit) {
    fprintf(stderr, "export ausente\n");
    return 1;
  }
  sync(0, 0, argv[2]);
  company(7);
  report(0, 0);
  report(0, 0x100); /* only the lowest byte counts: still not modal */
  libExit();
  libExit();
  return dlclose(library) == 0 ? 0 : 1;
}
