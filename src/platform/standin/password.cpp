/*
 * Derives PBKDF2-HMAC-SHA256 keys from the UTF-8 password. make draws a fresh 16-byte salt from
 * the system generator, matches re-derives with the stored salt and count and compares without
 * early exit, and burn runs one derivation and discards it.
 */
#include "platform/standin/password.h"

#include <QRandomGenerator>

#include "platform/standin/pbkdf2.h"

namespace vrexa::standin::password {

namespace {

// Keeps one check well under 50 ms on a modest machine while making guessing costly.
constexpr int kIterations = 20000;
// 32 bytes is SHA-256's output size, so each derivation computes a single PBKDF2 block.
constexpr int kKeyLength = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  return pbkdf2Sha256(password.toUtf8(), salt, iterations, kKeyLength);
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Each byte's difference is OR-ed into diff with no early exit, so the loop's time depends only
  // on the length.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

Hash make(const QString& password) {
  QByteArray salt(16, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                        salt.size() / qsizetype(sizeof(quint32)));
  return {salt, derive(password, salt, kIterations), kIterations};
}

bool matches(const QString& password, const Hash& hash) {
  if (hash.iterations <= 0 || hash.salt.isEmpty()) return false;
  return equalInConstantTime(derive(password, hash.salt, hash.iterations), hash.key);
}

void burn(const QString& password) {
  derive(password, QByteArray(16, '\0'), kIterations);
}

}  // namespace vrexa::standin::password
