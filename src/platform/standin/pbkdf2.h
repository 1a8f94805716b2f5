#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace vrexa::standin {

// PBKDF2-HMAC-SHA256 from the system's maintained crypto library: libcrypto, and on Windows the
// system's own (CNG). Throws vrexa::Error, without the secret, when the library refuses.
QByteArray pbkdf2Sha256(QByteArrayView secret, QByteArrayView salt, int iterations, int keyLength);

}  // namespace vrexa::standin
