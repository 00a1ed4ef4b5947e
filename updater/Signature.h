#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of update packages (libsodium). Keys and signatures travel as hexadecimal
// text: a public key of 64 digits, a secret key of 128, a signature of 128.
namespace Signature {

struct KeyPair {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};

KeyPair generate();
// The signature of `data`, as hexadecimal text; empty when `secretKey` is no secret key.
QByteArray sign(const QByteArray &data, const QByteArray &secretKey);
// Whether `signatureHex` is a signature of `data` by `publicKey`.
bool verify(const QByteArray &data, const QByteArray &signatureHex, const QByteArray &publicKey);
// The bytes of a hexadecimal text (blanks around it ignored), or empty when it is not one of
// `bytes` bytes.
QByteArray fromHex(const QByteArray &text, int bytes);
// The key in a key file, or empty when the file cannot be read or holds no key of that size.
QByteArray readKeyFile(const QString &path, int bytes);

inline constexpr int publicKeyBytes = 32;
inline constexpr int secretKeyBytes = 64;

} // namespace Signature
