/* A host that is not a Qt program: loads the plug-in by file name and uses it in one of the
   ways a host may. Arguments: the scenario, the library's path and the connection parameter
   text. Report forms are opened without waiting, so nothing blocks. Exit status 0 when all
   went through; what the library reports goes to standard error. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*SyncFn)(uintptr_t, uintptr_t, const char*);
typedef void (*CompanyFn)(double);
typedef void (*ReportFn)(uintptr_t, uintptr_t);
typedef void (*ExitFn)(void);

typedef struct {
  void* handle;
  SyncFn sync;
  CompanyFn company;
  ReportFn report;
  ExitFn libExit;
} Plugin;

static int load(Plugin* p, const char* path) {
  p->handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!p->handle) {
    fprintf(stderr, "%s\n", dlerror());
    return 0;
  }
  p->sync = (SyncFn)dlsym(p->handle, "DBSyncXE");
  p->company = (CompanyFn)dlsym(p->handle, "SetEmpresa");
  p->report = (ReportFn)dlsym(p->handle, "Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara");
  p->libExit = (ExitFn)dlsym(p->handle, "LibExit");
  if (!p->sync || !p->company || !p->report || !p->libExit) {
    fprintf(stderr, "export ausente\n");
    return 0;
  }
  return 1;
}

static int unload(Plugin* p) {
  return dlclose(p->handle) == 0;
}

/* Connects, switches company and opens two forms without waiting (only the lowest byte of
   the flag counts: 0x100 is still not modal). */
static void use(Plugin* p, const char* text) {
  p->sync(0, 0, text);
  p->company(7);
  p->report(0, 0);
  p->report(0, 0x100);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "uso: c_host CENARIO BIBLIOTECA PARAMETROS\n");
    return 2;
  }
  const char* scenario = argv[1];
  const char* path = argv[2];
  const char* text = argv[3];
  Plugin p;
  if (!load(&p, path)) return 1;

  if (strcmp(scenario, "libexit-dlclose") == 0) {
    use(&p, text);
    p.libExit();
    p.libExit();
    return unload(&p) ? 0 : 1;
  }
  if (strcmp(scenario, "libexit") == 0) { /* returns from main with the library loaded */
    use(&p, text);
    p.libExit();
    p.libExit();
    return 0;
  }
  if (strcmp(scenario, "dlclose") == 0) { /* unloads without LibExit */
    use(&p, text);
    return unload(&p) ? 0 : 1;
  }
  if (strcmp(scenario, "neither") == 0) {
    use(&p, text);
    return 0;
  }
  if (strcmp(scenario, "exit") == 0) {
    use(&p, text);
    exit(0);
  }
  if (strcmp(scenario, "cycles") == 0) {
    for (int i = 0; i < 20; ++i) {
      if (i > 0 && !load(&p, path)) return 1;
      p.sync(0, 0, text);
      p.company(7);
      p.libExit();
      if (!unload(&p)) return 1;
    }
    return 0;
  }
  if (strcmp(scenario, "headless") == 0) { /* no window system: every box goes to stderr */
    p.company(7);                          /* before any connection */
    use(&p, text);
    p.libExit();
    return unload(&p) ? 0 : 1;
  }
  fprintf(stderr, "cenario desconhecido: %s\n", scenario);
  return 2;
}
