#pragma once

namespace vrexa::library {

// The start-up block: the application object, the data module and the shared dialogs. Nothing
// connects yet. It runs on the thread of the first export called, never at library load, where
// other files' constants may not exist yet and no window may be created.
void LibraryMain();
// Runs LibraryMain unless the library is started: before the work of every export but LibExit,
// so that an export called after LibExit starts it anew.
void startLibrary();

// The work of the exports (each export runs one of these at its C boundary).
void syncConnection(const char* parameterText);
void setCompany(double company);
// Releases the shared dialogs, every report form still open and the data module; a second
// call releases nothing. Where the application object ends at LibExit (see modulehold.h), that
// end comes when the outermost export call returns and nothing of the library is on the stack
// (LibExit called by a host timer while a modal report waits: when the report's export returns).
void LibExit();

// One call of an export, from entry to return. Exports nest when the host calls one while a
// modal form of the library waits; the end of the outermost finishes what LibExit left.
class ExportCall {
 public:
  ExportCall();
  ~ExportCall();
  ExportCall(const ExportCall&) = delete;
  ExportCall& operator=(const ExportCall&) = delete;
};

// At unload: what the host left alive (the data module, report forms, the application object
// the library created) goes with the library, unless the process is ending, when the Qt
// objects are left to the operating system (the Qt statics they rely on may be gone already).
void unloadLibrary();

}  // namespace vrexa::library
