#pragma once

namespace vrexa::data {
class Connection;
}

namespace vrexa::session {

// Whether the connected user may work with the company: the database's own grant check
// (VREXA.PERMISSAO_EMPRESA answers 1). Throws vrexa::DatabaseError when it cannot be asked.
bool companyPermitted(data::Connection& connection, double company);

}  // namespace vrexa::session
