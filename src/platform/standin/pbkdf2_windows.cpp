#include <windows.h>
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>

#include "platform/core/error.h"
#include "platform/standin/pbkdf2.h"

namespace vrexa::standin {

namespace {

[[noreturn]] void refused(NTSTATUS status) {
  throw Error(QStringLiteral("Falha ao verificar a senha (CNG, código 0x%1).")
                  .arg(quint32(status), 8, 16, QLatin1Char('0')));
}

// The algorithm provider is opened for each derivation: it costs microseconds beside the
// derivation's milliseconds, and nothing is left open when the plug-in is unloaded.
class HmacSha256 {
 public:
  HmacSha256() {
    const NTSTATUS status = BCryptOpenAlgorithmProvider(&handle_, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                        BCRYPT_ALG_HANDLE_HMAC_FLAG);
    if (!BCRYPT_SUCCESS(status)) refused(status);
  }
  ~HmacSha256() { BCryptCloseAlgorithmProvider(handle_, 0); }
  HmacSha256(const HmacSha256&) = delete;
  HmacSha256& operator=(const HmacSha256&) = delete;

  BCRYPT_ALG_HANDLE handle() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

}  // namespace

QByteArray pbkdf2Sha256(QByteArrayView secret, QByteArrayView salt, int iterations, int keyLength) {
  const HmacSha256 hmac;
  QByteArray key(keyLength, Qt::Uninitialized);
  const NTSTATUS status = BCryptDeriveKeyPBKDF2(
      hmac.handle(), reinterpret_cast<PUCHAR>(const_cast<char*>(secret.data())),
      ULONG(secret.size()), reinterpret_cast<PUCHAR>(const_cast<char*>(salt.data())),
      ULONG(salt.size()), ULONGLONG(iterations), reinterpret_cast<PUCHAR>(key.data()),
      ULONG(keyLength), 0);
  if (!BCRYPT_SUCCESS(status)) refused(status);
  return key;
}

}  // namespace vrexa::standin
