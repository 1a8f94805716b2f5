#pragma once

namespace vrexa::data {
class Connection;
}

namespace vrexa::session {

// Refuses a company the connected user may not work with, by the database's own grant check
// (VREXA.PERMISSAO_EMPRESA answers 1), in the words the user reads: vrexa::Error "o usuário
// JOAO não tem permissão para a empresa 1". Throws vrexa::DatabaseError when it cannot be asked.
void checkCompanyPermitted(data::Connection& connection, double company);

}  // namespace vrexa::session
