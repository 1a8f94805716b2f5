#pragma once

namespace vrexa::library {

// The export that opens the R211 report form.
inline constexpr char kR211Export[] = "Ex_F_RMapeamentoRebaixamentoPHMaturacaoCamara";

// Registers the report forms this plug-in exports under their exports' names.
void registerReportForms();

}  // namespace vrexa::library
