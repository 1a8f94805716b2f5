#pragma once

// The plug-in's whole outside surface: four functions exported by name with C linkage. Only
// plain values cross: word-sized integers, an address of 8-bit text and a 64-bit float.
#include <cstdint>

#if defined(_WIN32)
// r211.def names the exports: plain names only, no "@N" decoration beside them. It matches the
// 32-bit stdcall names, as the host is a 32-bit program.
#if !defined(_M_IX86) && !defined(__i386__)
#error "The plug-in is built for 32-bit Windows (x86) only"
#endif
#define R211_EXPORT
#define R211_CALL __stdcall
#else
#define R211_EXPORT __attribute__((visibility("default")))
#define R211_CALL
#endif

extern "C" {

// Opens the library's connection with the host's "name=value" lines ("SERVER NAME",
// "USER NAME", "PASSWORD", "DEFAULT COMPANY"); the first two arguments are not read.
R211_EXPORT void R211_CALL DBSyncXE(std::uintptr_t unused1, std::uintptr_t unused2,
                                    const char* parameterText);
// Makes `company` the company context of the connection's session.
R211_EXPORT void R211_CALL SetEmpresa(double company);
// Opens a new R211 report form; modal when the lowest byte of `modal` is non-zero.
R211_EXPORT void R211_CALL Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara(std::uintptr_t unused,
                                                                         std::uintptr_t modal);
// Releases the shared forms and the data module before the host unloads the library.
R211_EXPORT void R211_CALL LibExit();
}
