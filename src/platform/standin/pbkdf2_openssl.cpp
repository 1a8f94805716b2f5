/*
 * Backs pbkdf2Sha256 with libcrypto's PKCS5_PBKDF2_HMAC over SHA-256, writing the derived bytes
 * straight into the returned buffer.
 */
#include <openssl/evp.h>

#include "platform/core/error.h"
#include "platform/standin/pbkdf2.h"

namespace vrexa::standin {

QByteArray pbkdf2Sha256(QByteArrayView secret, QByteArrayView salt, int iterations, int keyLength) {
  QByteArray key(keyLength, Qt::Uninitialized);
  const int done = PKCS5_PBKDF2_HMAC(secret.data(), int(secret.size()),
                                     reinterpret_cast<const unsigned char*>(salt.data()),
                                     int(salt.size()), iterations, EVP_sha256(), keyLength,
                                     reinterpret_cast<unsigned char*>(key.data()));
  // The call returns 1 on success; any other result throws, and the message carries no part of the
  // secret.
  if (done != 1) throw Error(QStringLiteral("Falha ao verificar a senha (libcrypto)."));
  return key;
}

}  // namespace vrexa::standin
