#pragma once

#include <QString>

namespace vrexa::session {

// Deployment settings that hold the password of the database role the session enables.
inline constexpr char kRolePasswordEnv[] = "VREXA_ROLE_PASSWORD";
inline constexpr char kRolePasswordFileEnv[] = "VREXA_ROLE_PASSWORD_FILE";

// The role password from the environment, or else from the file the environment names (its
// first line). Throws vrexa::Error, without the password, when neither is set, when the file is
// readable by group or others, or when the password is not made of letters and digits only
// (the role statement cannot take it as a bound parameter).
QString readRolePassword();

}  // namespace vrexa::session
