#pragma once

#include <QByteArray>
#include <QString>

// Salted, slow password hashes (PBKDF2-HMAC-SHA256) for the users and the role.
namespace vrexa::standin::password {

struct Hash {
  QByteArray salt;
  QByteArray key;
  int iterations = 0;
};

Hash make(const QString& password);
bool matches(const QString& password, const Hash& hash);
// Spends the same time as a real check, so an unknown user cannot be told apart by timing.
void burn(const QString& password);

}  // namespace vrexa::standin::password
