/* The Windows host that is not a Qt program: loads the plug-in by file name, calls every export and
   unloads it. Arguments: the library's path and the connection parameter text. Exit status 0
   when all went through.
   On Windows the exports use the standard calling convention and the report form also opens
   modally: a watcher thread closes it as a user would, through its window. Elsewhere the form
   opens without waiting, so nothing blocks. */
#include <stdint.h>
#include <stdio.h>

#if defined(_WIN32)
#include <windows.h>
#define CALL __stdcall
typedef HMODULE Library;
#else
#include <dlfcn.h>
#define CALL
typedef void* Library;
#endif

typedef void(CALL* SyncFn)(uintptr_t, uintptr_t, const char*);
typedef void(CALL* CompanyFn)(double);
typedef void(CALL* ReportFn)(uintptr_t, uintptr_t);
typedef void(CALL* ExitFn)(void);

#if defined(_WIN32)
/* Dependent DLLs are looked up beside the plug-in, as when it sits next to the host; that
   takes a full path. */
static Library openLibrary(const char* path) {
  char full[MAX_PATH];
  DWORD length = GetFullPathNameA(path, MAX_PATH, full, NULL);
  if (length == 0 || length >= MAX_PATH) return NULL;
  return LoadLibraryExA(full, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}
static void* symbol(Library library, const char* name) {
  return (void*)GetProcAddress(library, name);
}
static int closeLibrary(Library library) {
  return FreeLibrary(library) ? 0 : 1;
}
static void printLoadError(void) {
  fprintf(stderr, "LoadLibrary: erro %lu\n", GetLastError());
}

static const wchar_t kReportTitle[] =
    L"R211 - Relat\u00f3rio Mapeamento Rebaixamento PH e Matura\u00e7\u00e3o";

static BOOL CALLBACK closeIfReportForm(HWND window, LPARAM closed) {
  DWORD process = 0;
  wchar_t title[128];
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  if (GetWindowTextW(window, title, 128) == 0 || wcscmp(title, kReportTitle) != 0) return TRUE;
  PostMessageW(window, WM_CLOSE, 0, 0);
  *(int*)closed = 1;
  return FALSE;
}

/* Closes the first report form that shows up within a minute; exit code 0 when it did. */
static DWORD WINAPI closeReportForm(LPVOID unused) {
  int closed = 0;
  (void)unused;
  for (int tries = 0; tries < 600 && !closed; ++tries) {
    Sleep(100);
    EnumWindows(closeIfReportForm, (LPARAM)&closed);
  }
  return closed ? 0 : 1;
}

static int openModalReport(ReportFn report) {
  DWORD status = 1;
  HANDLE watcher = CreateThread(NULL, 0, closeReportForm, NULL, 0, NULL);
  if (!watcher) return 1;
  report(0, 1);
  WaitForSingleObject(watcher, INFINITE);
  GetExitCodeThread(watcher, &status);
  CloseHandle(watcher);
  if (status != 0) fprintf(stderr, "o relat\xf3rio modal n\xe3o apareceu\n");
  return status == 0 ? 0 : 1;
}
#else
static Library openLibrary(const char* path) {
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}
static void* symbol(Library library, const char* name) {
  return dlsym(library, name);
}
static int closeLibrary(Library library) {
  return dlclose(library) == 0 ? 0 : 1;
}
static void printLoadError(void) {
  fprintf(stderr, "%s\n", dlerror());
}
static int openModalReport(ReportFn report) {
  (void)report;
  return 0;
}
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "uso: c_host BIBLIOTECA PARAMETROS\n");
    return 2;
  }
  Library library = openLibrary(argv[1]);
  if (!library) {
    printLoadError();
    return 1;
  }
  SyncFn sync = (SyncFn)symbol(library, "DBSyncXE");
  CompanyFn company = (CompanyFn)symbol(library, "SetEmpresa");
  ReportFn report = (ReportFn)symbol(library, "Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara");
  ExitFn libExit = (ExitFn)symbol(library, "LibExit");
  if (!sync || !company || !report || !libExit) {
    fprintf(stderr, "export ausente\n");
    return 1;
  }
  sync(0, 0, argv[2]);
  company(7);
  if (openModalReport(report) != 0) return 1;
  report(0, 0);
  report(0, 0x100); /* only the lowest byte counts: still not modal */
  libExit();
  libExit();
  return closeLibrary(library);
}
