/*
 * Checks that PBKDF2-HMAC-SHA256 gives fixed 32-byte keys and that password matching accepts only
 * the exact password, both for a stored hash and for one made fresh.
 */
#include <gtest/gtest.h>

#include "platform/standin/password.h"
#include "platform/standin/pbkdf2.h"

namespace vrexa::standin {
namespace {

// One derivation case: secret and salt as UTF-8 C strings, the iteration count, and the expected
// 32-byte key as lowercase hex, the form toHex() produces.
struct Vector {
  const char* secret;
  const char* salt;
  int iterations;
  const char* keyHex;
};

// RFC 7914's PBKDF2-HMAC-SHA256 vectors, then keys as stored in existing databases (20,000
// iterations, an accented password and salt in UTF-8), then an empty secret.
const Vector kVectors[] = {
    {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
    {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
    {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
    {"senha-do-host", "0123456789abcdef", 20000,
     "e61d53c72b72142bd093bf6667266062611ee83b1695514adcbeb695450732e7"},
    {"Açougue São José", "sal com acento é", 20000,
     "5533aa371301c2d4dd50cd97c2b9cca35ebcd1b5dab92c25ea96bbd047559c57"},
    {"", "x", 3, "46fd8f3c3a42953bc18b9624254a66805d193bb40505915b76801be72ad99051"},
};

// Each case asks for 32 bytes; a failure prints the secret and the iteration count, so the failing
// vector can be found.
TEST(Password, DerivesTheStandardKeys) {
  for (const Vector& v : kVectors)
    EXPECT_EQ(pbkdf2Sha256(v.secret, v.salt, v.iterations, 32).toHex(), v.keyHex)
        << v.secret << " / " << v.iterations;
}

TEST(Password, StoredHashesStillMatchTheirPasswordOnly) {
  // Salt and key are the fifth vector's, so this key is what 20,000 iterations give for the
  // accented password.
  const password::Hash stored{QByteArray("sal com acento é"),
                              QByteArray::fromHex("5533aa371301c2d4dd50cd97c2b9cca35ebcd1b5dab92c"
                                                  "25ea96bbd047559c57"),
                              20000};
  EXPECT_TRUE(password::matches(QStringLiteral("Açougue São José"), stored));
  // Dropping the accents changes the bytes that are hashed, so the plain spelling must not match.
  EXPECT_FALSE(password::matches(QStringLiteral("Acougue Sao Jose"), stored));

  // make picks its own salt; only the iteration count is fixed, at 20,000. A match is
  // case-sensitive, so the lowercase password fails.
  const password::Hash made = password::make(QStringLiteral("PAPELDOHOST16"));
  EXPECT_EQ(made.iterations, 20000);
  EXPECT_TRUE(password::matches(QStringLiteral("PAPELDOHOST16"), made));
  EXPECT_FALSE(password::matches(QStringLiteral("papeldohost16"), made));
}

}  // namespace
}  // namespace vrexa::standin
