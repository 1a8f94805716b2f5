/* A Windows desktop host as the suite's is: a window of its own, its own GetMessage loop, and the
   report opened from inside that loop. Arguments: the plug-in's path, the connection text and,
   optionally, --sem-libexit. Driven by its own timers and by keys sent as a user types them;
   every check is logged, and the exit status is the number failed.
     1. A modal report closed by its close box, by Sair (Alt+S) and by LibExit from a host timer:
        while it is up the host window is disabled and owns the report; closed, the host is
        enabled and active again.
     2. A nested modal report, opened by a host timer while the first is up: the host stays
        disabled until the outer one closes, both close in order, the host ends enabled.
     3. The host quits (PostQuitMessage, its way to end the program)
        while a modal report is up, and while two nested ones are: the reports end, the host is
        enabled and active again, and its own loop gets the WM_QUIT with the code it posted.
     4. A report open without waiting, worked only through the host's loop: Enter moves to the
        date field, a day that does not exist is typed and refused on leaving it, Visualiza
        (Alt+V) opens the preview and its close box closes it, Sair (Alt+S) destroys the window.
     5. Two reports open without waiting and a preview in front when the host window is
        destroyed: LibExit from its WM_DESTROY, then FreeLibrary, and the host ends normally.
   With --sem-libexit: a report open without waiting, then FreeLibrary without LibExit while the
   host's loop goes on delivering messages to it; the host ends normally. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

typedef void(__stdcall* SyncFn)(uintptr_t, uintptr_t, const char*);
typedef void(__stdcall* ReportFn)(uintptr_t, uintptr_t);
typedef void(__stdcall* ExitFn)(void);

enum {
  kStart = WM_APP,
  kModalTimer = 1,
  kSairTimer,
  kLibExitTimer,
  kOuterTimer,
  kInnerTimer,
  kQuitTimer,
  kNestedQuitTimer,
  kStepTimer,
  kUnloadTimer
};

static const wchar_t kReportTitle[] =
    L"R211 - Relat\u00f3rio Mapeamento Rebaixamento PH e Matura\u00e7\u00e3o";
static const wchar_t kPreviewTitle[] = L"Visualiza\u00e7\u00e3o";

static HWND host;
static HMODULE library;
static SyncFn sync;
static ReportFn report;
static ExitFn libExit;
static const char* parameters;
static int failures;

static void check(int ok, const char* what) {
  printf("%s: %s\n", ok ? "ok" : "FALHOU", what);
  fflush(stdout);
  if (!ok) ++failures;
}

/* A hang is a failure too: the host ends after a while whatever its loop is doing. */
static DWORD WINAPI watchdog(LPVOID unused) {
  (void)unused;
  Sleep(120000);
  check(0, "o host termina em dois minutos");
  ExitProcess(100);
  return 0;
}

/* The visible windows of this thread with a given title, up to two, in the system's order. */
struct Windows {
  const wchar_t* title;
  HWND found[2];
  int count;
};

static BOOL CALLBACK collectWindow(HWND window, LPARAM context) {
  struct Windows* windows = (struct Windows*)context;
  wchar_t title[128];
  if (!IsWindowVisible(window) || GetWindowTextW(window, title, 128) == 0 ||
      wcscmp(title, windows->title) != 0)
    return TRUE;
  if (windows->count < 2) windows->found[windows->count] = window;
  ++windows->count;
  return TRUE;
}

static struct Windows visibleWindows(const wchar_t* title) {
  struct Windows windows = {title, {NULL, NULL}, 0};
  EnumThreadWindows(GetCurrentThreadId(), collectWindow, (LPARAM)&windows);
  return windows;
}

static struct Windows visibleReports(void) {
  return visibleWindows(kReportTitle);
}

static BOOL CALLBACK findToolTip(HWND window, LPARAM found) {
  char name[128];
  if (IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) &&
      strstr(name, "ToolTip")) {
    *(int*)found = 1;
    return FALSE;
  }
  return TRUE;
}

static int toolTipShown(void) {
  int found = 0;
  EnumThreadWindows(GetCurrentThreadId(), findToolTip, (LPARAM)&found);
  return found;
}

/* Keys as the keyboard gives them: into the input queue, read by the host's GetMessage. */
static void key(WORD code, DWORD flags) {
  INPUT input;
  memset(&input, 0, sizeof input);
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = code;
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

static void press(WORD code) {
  key(code, 0);
  key(code, KEYEVENTF_KEYUP);
}

static void pressWithAlt(WORD code) {
  key(VK_MENU, 0);
  press(code);
  key(VK_MENU, KEYEVENTF_KEYUP);
}

static void typeDigits(const char* digits) {
  for (; *digits; ++digits) press((WORD)*digits); /* '0'..'9' are their own key codes */
}

static HWND outer;       /* the first report of the nested case */
static HWND worked;      /* the report of the keyboard case */
static int step;         /* where the keyboard and closing cases are */
static HWND freedReport; /* the report left open by --sem-libexit */

static int quitUnderTwo; /* the host's quit comes with two nested reports up */

/* How many reports a modal case's timer waits for before it acts. */
static int reportsAwaited(UINT_PTR id) {
  return id == kInnerTimer || (id == kQuitTimer && quitUnderTwo) ? 2 : 1;
}

static void onModalTimer(UINT_PTR id) {
  struct Windows reports = visibleReports();
  if (id == kModalTimer) {
    check(reports.count == 1, "o relat\xf3rio modal aparece");
    check(!IsWindowEnabled(host), "a janela do host fica desabilitada");
    check(reports.count == 1 && GetWindow(reports.found[0], GW_OWNER) == host,
          "o relat\xf3rio pertence \xe0 janela do host");
    if (reports.count >= 1) PostMessageW(reports.found[0], WM_CLOSE, 0, 0);
  } else if (id == kSairTimer) {
    check(reports.count == 1, "o relat\xf3rio modal aparece de novo");
    if (reports.count >= 1) SetForegroundWindow(reports.found[0]);
    pressWithAlt('S');
  } else if (id == kLibExitTimer) {
    check(reports.count == 1, "o relat\xf3rio modal aparece uma terceira vez");
    libExit();
  } else if (id == kOuterTimer) {
    check(reports.count == 1, "o primeiro relat\xf3rio aparece");
    outer = reports.count >= 1 ? reports.found[0] : NULL;
    SetTimer(host, kInnerTimer, 500, NULL);
    report(0, 1); /* a second modal report on top of the first */
    check(!IsWindowEnabled(host), "o host segue desabilitado sob o primeiro relat\xf3rio");
    check(outer && IsWindowVisible(outer), "o primeiro relat\xf3rio segue aberto");
    if (outer) PostMessageW(outer, WM_CLOSE, 0, 0);
  } else if (id == kQuitTimer) {
    check(reports.count == reportsAwaited(id),
          "os relat\xf3rios modais est\xe3o abertos quando o host sai");
    PostQuitMessage(quitUnderTwo ? 9 : 7);
  } else if (id == kNestedQuitTimer) {
    check(reports.count == 1, "o primeiro relat\xf3rio aparece antes de o host sair");
    SetTimer(host, kQuitTimer, 500, NULL);
    report(0, 1); /* the second one, ended by the host's quit */
  } else if (id == kInnerTimer) {
    check(reports.count == 2, "o segundo relat\xf3rio abre sobre o primeiro");
    check(!IsWindowEnabled(host), "o host segue desabilitado");
    for (int i = 0; i < reports.count && i < 2; ++i)
      if (reports.found[i] != outer) PostMessageW(reports.found[i], WM_CLOSE, 0, 0);
  }
}

static void closedModalLeavesHostActive(const char* how) {
  char what[160];
  snprintf(what, sizeof what, "fechado %s, o host volta habilitado e ativo, sem relat\xf3rio", how);
  check(IsWindowEnabled(host) && GetActiveWindow() == host && visibleReports().count == 0, what);
}

/* The host's quit, handed back to its loop by the report it ended: taken here, so that the
   cases go on. */
static void quitComesBack(WPARAM code, const char* how) {
  char what[160];
  MSG quit;
  const int pending = PeekMessageW(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
  snprintf(what, sizeof what,
           "%s, o WM_QUIT chega ao la\xe7o do host com o c\xf3"
           "digo %u",
           how, (unsigned)code);
  check(pending && quit.wParam == code, what);
}

static void modalCases(void) {
  SetTimer(host, kModalTimer, 500, NULL);
  report(0, 1);
  closedModalLeavesHostActive("pela caixa de fechar");

  SetTimer(host, kSairTimer, 500, NULL);
  report(0, 1);
  closedModalLeavesHostActive("por Sair (Alt+S)");

  SetTimer(host, kOuterTimer, 500, NULL);
  report(0, 1);
  closedModalLeavesHostActive("o aninhado e o de fora");

  SetTimer(host, kQuitTimer, 500, NULL);
  report(0, 1);
  closedModalLeavesHostActive(
      "pela sa\xed"
      "da do host");
  quitComesBack(7, "o host sai sob um relat\xf3rio modal");

  quitUnderTwo = 1;
  SetTimer(host, kNestedQuitTimer, 500, NULL);
  report(0, 1);
  quitUnderTwo = 0;
  closedModalLeavesHostActive(
      "pela sa\xed"
      "da do host, os dois aninhados");
  quitComesBack(9, "o host sai sob dois relat\xf3rios modais");

  SetTimer(host, kLibExitTimer, 500, NULL);
  report(0, 1);
  closedModalLeavesHostActive("por LibExit do host");
  sync(0, 0, parameters); /* LibExit let the connection go */
}

/* The one report opened without waiting, brought to the front for the keys to come. */
static HWND frontReport(struct Windows reports) {
  HWND front = reports.count >= 1 ? reports.found[0] : NULL;
  check(reports.count == 1, "o relat\xf3rio sem espera aparece");
  SetForegroundWindow(front);
  return front;
}

/* The preview Alt+V opened, closed by its close box. */
static void closePreview(struct Windows previews) {
  check(previews.count == 1, "Visualiza (Alt+V) abre a visualiza\xe7\xe3o");
  if (previews.count >= 1) PostMessageW(previews.found[0], WM_CLOSE, 0, 0);
}

/* What a step did may show only some ticks later on a busy machine: a step whose starting point
   is not there yet is tried again on the next tick, for up to a minute, then checked as it is. */
static int notYet(int there) {
  static int ticks;
  if (!there && ++ticks < 100) {
    --step;
    return 1;
  }
  ticks = 0;
  return 0;
}

/* The keyboard case, then the host closing, one step per tick of the host's timer. The preview
   runs a loop of its own; the host's timer still ticks inside it. */
static void onStep(void) {
  struct Windows reports = visibleReports();
  struct Windows previews = visibleWindows(kPreviewTitle);
  switch (step++) {
    case 0:
      worked = frontReport(reports);
      press(VK_RETURN); /* from the line to the date, as Tab */
      press(VK_HOME);
      typeDigits("31022026");
      press(VK_RETURN);
      break;
    case 1:
      if (notYet(toolTipShown())) break;
      check(toolTipShown(), "Enter leva \xe0 data; 31/02/2026 digitado \xe9 recusado ao sair");
      pressWithAlt('V');
      break;
    case 2:
      if (notYet(previews.count == 1)) break;
      closePreview(previews);
      break;
    case 3:
      if (notYet(previews.count == 0)) break;
      check(previews.count == 0 && reports.count == 1,
            "a visualiza\xe7\xe3o fecha e o relat\xf3rio segue aberto");
      SetForegroundWindow(worked);
      pressWithAlt('S');
      break;
    case 4:
      if (notYet(worked && !IsWindow(worked))) break;
      check(worked && !IsWindow(worked), "fechado por Sair, a janela do relat\xf3rio se desfaz");
      report(0, 0);
      report(0, 0);
      break;
    case 5:
      if (notYet(reports.count == 2)) break;
      check(reports.count == 2, "dois relat\xf3rios abertos sem esperar");
      check(IsWindowEnabled(host), "sem esperar, o host segue habilitado");
      if (reports.count >= 1) SetForegroundWindow(reports.found[0]);
      pressWithAlt('V');
      break;
    default:
      if (notYet(previews.count == 1)) break;
      check(previews.count == 1, "uma visualiza\xe7\xe3o \xe0 frente quando o host fecha");
      DestroyWindow(host); /* its WM_DESTROY calls LibExit */
      break;
  }
}

/* --sem-libexit: the plug-in goes while its report is still on screen, after a preview. */
static void onUnloadStep(void) {
  struct Windows reports = visibleReports();
  struct Windows previews = visibleWindows(kPreviewTitle);
  switch (step++) {
    case 0:
      freedReport = frontReport(reports);
      pressWithAlt('V');
      break;
    case 1:
      if (notYet(previews.count == 1)) break;
      closePreview(previews);
      break;
    case 2:
      if (notYet(previews.count == 0)) break;
      check(FreeLibrary(library), "FreeLibrary sem LibExit, o relat\xf3rio aberto");
      library = NULL;
      if (freedReport) InvalidateRect(freedReport, NULL, TRUE);
      break;
    default:
      DestroyWindow(host); /* the host's loop has gone on delivering messages meanwhile */
      break;
  }
}

static int unloadWithoutLibExit;
static int stepping;

static LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case kStart:
      if (unloadWithoutLibExit) {
        report(0, 0);
        SetTimer(host, kUnloadTimer, 600, NULL);
      } else {
        modalCases();
        report(0, 0);
        SetTimer(host, kStepTimer, 600, NULL);
      }
      return 0;
    case WM_TIMER:
      if (w == kStepTimer || w == kUnloadTimer) {
        /* A step's own work may pump messages (a report being opened does): a tick that comes
           in meanwhile waits for the next one. */
        if (stepping) return 0;
        stepping = 1;
        if (w == kStepTimer)
          onStep();
        else
          onUnloadStep();
        stepping = 0;
      } else if (visibleReports().count >= reportsAwaited(w)) {
        /* Until then the report is still being opened: on a busy machine that takes a while. */
        KillTimer(host, w);
        onModalTimer(w);
      }
      return 0;
    case WM_DESTROY:
      if (library) libExit();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

/* The window system may activate a new window only a while after it is shown (on a busy
   machine, well after): the cases start from an active host window, as a user's would. */
static void waitUntilActive(void) {
  SetForegroundWindow(host);
  SetActiveWindow(host);
  while (GetActiveWindow() != host) {
    MSG message;
    MsgWaitForMultipleObjects(0, NULL, FALSE, 100, QS_ALLINPUT);
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && strcmp(argv[3], "--sem-libexit") != 0)) {
    fprintf(stderr, "uso: gui_host BIBLIOTECA PARAMETROS [--sem-libexit]\n");
    return 2;
  }
  unloadWithoutLibExit = argc == 4;
  parameters = argv[2];
  CreateThread(NULL, 0, watchdog, NULL, 0, NULL);
  char full[MAX_PATH];
  DWORD length = GetFullPathNameA(argv[1], MAX_PATH, full, NULL);
  library = length && length < MAX_PATH ? LoadLibraryExA(full, NULL, LOAD_WITH_ALTERED_SEARCH_PATH)
                                        : NULL;
  if (!library) {
    fprintf(stderr, "LoadLibrary: erro %lu\n", GetLastError());
    return 1;
  }
  sync = (SyncFn)(void*)GetProcAddress(library, "DBSyncXE");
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
  waitUntilActive();
  sync(0, 0, parameters);

  PostMessageW(host, kStart, 0, 0);
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (library) {
    check(visibleReports().count == 0 && visibleWindows(kPreviewTitle).count == 0,
          "depois de LibExit, nada do relat\xf3rio fica \xe0 vista");
    check(FreeLibrary(library), "FreeLibrary");
  }
  printf("%d falha(s)\n", failures);
  return failures;
}
