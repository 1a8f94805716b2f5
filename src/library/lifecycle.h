#pragma once

namespace vrexa::library {

// The start-up block, run once when the library is loaded: creates the data module and the
// shared dialogs. Nothing connects yet.
void LibraryMain();

// The work of the exports (each export runs one of these at its C boundary).
void syncConnection(const char* parameterText);
void setCompany(double company);
// Releases the shared dialogs and the data module; a second call releases nothing.
void LibExit();

// At unload: what the host left alive (the data module, non-modal report forms) goes with
// the library.
void unloadLibrary();

}  // namespace vrexa::library
