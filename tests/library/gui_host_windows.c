/* A Windows desktop host as the suite's is: a window of its own, its own GetMessage loop, and the
   report opened from inside that loop. Arguments: the plug-in's path and the connection text.
   Driven by its own timers; every check is logged, and the exit status is the number failed.
     1. A modal report: while it is up the host window is disabled and owns the report; closed,
        the host is enabled and active again.
     2. A nested modal report, opened by a host timer while the first is up: the host stays
        disabled until the outer one closes, both close in order, the host ends enabled.
     3. Two reports open without waiting when the host window is destroyed: LibExit from its
        WM_DESTROY, then FreeLibrary, and the host ends normally. */
#include <stdint.h>
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

typedef void(__stdcall* SyncFn)(uintptr_t, uintptr_t, const char*);
typedef void(__stdcall* ReportFn)(uintptr_t, uintptr_t);
typedef void(__stdcall* ExitFn)(void);

enum { kStart = WM_APP, kModalTimer = 1, kOuterTimer, kInnerTimer, kWatchdog };

static const wchar_t kReportTitle[] =
    L"R211 - Relat\u00f3rio Mapeamento Rebaixamento PH e Matura\u00e7\u00e3o";

static HWND host;
static ReportFn report;
static ExitFn libExit;
static int failures;

static void check(int ok, const char* what) {
  printf("%s: %s\n", ok ? "ok" : "FALHOU", what);
  fflush(stdout);
  if (!ok) ++failures;
}

/* The visible report forms of this thread, up to two, in the order the system lists them. */
struct Reports {
  HWND found[2];
  int count;
};

static BOOL CALLBACK collectReport(HWND window, LPARAM context) {
  struct Reports* reports = (struct Reports*)context;
  wchar_t title[128];
  if (!IsWindowVisible(window) || GetWindowTextW(window, title, 128) == 0 ||
      wcscmp(title, kReportTitle) != 0)
    return TRUE;
  if (reports->count < 2) reports->found[reports->count] = window;
  ++reports->count;
  return TRUE;
}

static struct Reports visibleReports(void) {
  struct Reports reports = {{NULL, NULL}, 0};
  EnumThreadWindows(GetCurrentThreadId(), collectReport, (LPARAM)&reports);
  return reports;
}

static HWND outer; /* the first report of the nested case */

static void onTimer(UINT_PTR id) {
  KillTimer(host, id);
  struct Reports reports = visibleReports();
  if (id == kWatchdog) {
    check(0, "os relat\xf3rios fecharam em um minuto");
    ExitProcess(100);
  }
  if (id == kModalTimer) {
    check(reports.count == 1, "o relat\xf3rio modal aparece");
    check(!IsWindowEnabled(host), "a janela do host fica desabilitada");
    check(reports.count == 1 && GetWindow(reports.found[0], GW_OWNER) == host,
          "o relat\xf3rio pertence \xe0 janela do host");
    if (reports.count >= 1) PostMessageW(reports.found[0], WM_CLOSE, 0, 0);
  } else if (id == kOuterTimer) {
    check(reports.count == 1, "o primeiro relat\xf3rio aparece");
    outer = reports.count >= 1 ? reports.found[0] : NULL;
    SetTimer(host, kInnerTimer, 500, NULL);
    report(0, 1); /* a second modal report on top of the first */
    check(!IsWindowEnabled(host), "o host segue desabilitado sob o primeiro relat\xf3rio");
    check(outer && IsWindowVisible(outer), "o primeiro relat\xf3rio segue aberto");
    if (outer) PostMessageW(outer, WM_CLOSE, 0, 0);
  } else if (id == kInnerTimer) {
    check(reports.count == 2, "o segundo relat\xf3rio abre sobre o primeiro");
    check(!IsWindowEnabled(host), "o host segue desabilitado");
    for (int i = 0; i < reports.count && i < 2; ++i)
      if (reports.found[i] != outer) PostMessageW(reports.found[i], WM_CLOSE, 0, 0);
  }
}

static void run(void) {
  SetTimer(host, kWatchdog, 60000, NULL);
  SetTimer(host, kModalTimer, 500, NULL);
  report(0, 1);
  check(IsWindowEnabled(host), "fechado o relat\xf3rio, o host volta habilitado");
  check(GetActiveWindow() == host, "e ativo");
  check(visibleReports().count == 0, "nenhum relat\xf3rio fica \xe0 vista");

  SetTimer(host, kOuterTimer, 500, NULL);
  report(0, 1);
  check(IsWindowEnabled(host), "fechados os dois, o host volta habilitado");
  check(visibleReports().count == 0, "nenhum relat\xf3rio fica \xe0 vista");

  /* The host closes with two reports still open: its WM_DESTROY calls LibExit. */
  report(0, 0);
  report(0, 0);
  check(visibleReports().count == 2, "dois relat\xf3rios abertos sem esperar");
  check(IsWindowEnabled(host), "sem esperar, o host segue habilitado");
  DestroyWindow(host);
}

static LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case kStart:
      run();
      return 0;
    case WM_TIMER:
      onTimer(w);
      return 0;
    case WM_DESTROY:
      libExit();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "uso: gui_host BIBLIOTECA PARAMETROS\n");
    return 2;
  }
  char full[MAX_PATH];
  DWORD length = GetFullPathNameA(argv[1], MAX_PATH, full, NULL);
  HMODULE library = length && length < MAX_PATH
                        ? LoadLibraryExA(full, NULL, LOAD_WITH_ALTERED_SEARCH_PATH)
                        : NULL;
  if (!library) {
    fprintf(stderr, "LoadLibrary: erro %lu\n", GetLastError());
    return 1;
  }
  SyncFn sync = (SyncFn)(void*)GetProcAddress(library, "DBSyncXE");
  report =
      (ReportFn)(void*)GetProcAddress(library, "Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara");
  libExit = (ExitFn)(void*)GetProcAddress(library, "LibExit");
  if (!sync || !report || !libExit) {
    fprintf(stderr, "export ausente\n");
    return 1;
  }

  WNDCLASSW windowClass = {0};
  windowClass.lpfnWndProc = hostProc;
  windowClass.hInstance = GetModuleHandleW(NULL);
  windowClass.lpszClassName = L"R211GuiHost";
  windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  RegisterClassW(&windowClass);
  host = CreateWindowW(L"R211GuiHost", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 480, 320,
                       NULL, NULL, windowClass.hInstance, NULL);
  SetForegroundWindow(host);
  SetActiveWindow(host);
  sync(0, 0, argv[2]);

  PostMessageW(host, kStart, 0, 0);
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  check(FreeLibrary(library), "FreeLibrary");
  printf("%d falha(s)\n", failures);
  return failures;
}
