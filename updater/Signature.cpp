/*
 * Signs and checks Ed25519 signatures with libsodium and converts between their hexadecimal text
 * and raw bytes. Every entry point first makes sure libsodium initialised. Key and signature sizes
 * are checked before buffers reach the library, which reads fixed lengths from them.
 */
#include "Signature.h"

#include <QFile>

#include <sodium.h>

#include <cctype>

namespace Signature {

namespace {

bool ready()
{
    // The static runs sodium_init once, and later calls reuse its result. A return of 0 (done) or
    // 1 (already done) counts as ready; -1 does not.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

} // namespace

KeyPair generate()
{
    KeyPair keys{QByteArray(crypto_sign_PUBLICKEYBYTES, '\0'), QByteArray(crypto_sign_SECRETKEYBYTES, '\0')};
    // When libsodium cannot start, both keys come back empty.
    if (!ready())
        return {};
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(keys.publicKey.data()),
                        reinterpret_cast<unsigned char *>(keys.secretKey.data()));
    return keys;
}

QByteArray sign(const QByteArray &data, const QByteArray &secretKey)
{
    if (!ready() || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return {};
    QByteArray signature(crypto_sign_BYTES, '\0');
    // Passing nullptr skips the length output, since a detached signature always has
    // crypto_sign_BYTES bytes.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    // 64 bytes become 128 hexadecimal digits.
    return signature.toHex();
}

bool verify(const QByteArray &data, const QByteArray &signatureHex, const QByteArray &publicKey)
{
    // A malformed signature text comes back empty and so fails here, before libsodium is called.
    const QByteArray signature = fromHex(signatureHex, crypto_sign_BYTES);
    if (!ready() || signature.isEmpty() || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       quint64(data.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData())) == 0;
}

QByteArray fromHex(const QByteArray &text, int bytes)
{
    const QByteArray digits = text.trimmed();
    // For example, bytes = 64 needs exactly 128 digits once blanks are trimmed.
    if (digits.size() != 2 * bytes)
        return {};
    for (const char digit : digits) {
        // QByteArray::fromHex skips characters that are not digits, so they are refused here
        // first.
        if (!std::isxdigit(static_cast<unsigned char>(digit)))
            return {};
    }
    return QByteArray::fromHex(digits);
}

QByteArray readKeyFile(const QString &path, int bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most four characters per byte are read: enough for the digits and surrounding blanks,
    // without loading a large file whole.
    return fromHex(file.read(4 * bytes), bytes);
}

} // namespace Signature
