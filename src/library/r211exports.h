#pragma once

// The plug-in's whole outside surface: four functions exported by name with C linkage. Only
// plain values cross: word-sized integers, an address of 8-bit text and a 64-bit float.
#include <cstdint>

#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
// The suite's 32-bit host calls the standard convention, whose names carry an "@N" decoration:
// r211.def exports them under their plain names only.
#define R211_EXPORT
#define R211_CALL __stdcall
#elif defined(_WIN32)
// 64-bit Windows has one calling convention and undecorated names.
#define R211_EXPORT __declspec(dllexport)
#define R211_CALL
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
