#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct evp_pkey_st;

// The encrypted attachment the insurer's guideline asks for (OpenSSL's libcrypto does the
// cryptography): the file's SHA-256, a random AES-256-CBC key of two 16-byte halves and a random
// IV, each of those encrypted with the insurer's RSA public key, all in one JSON envelope that only
// the insurer can open.
namespace Cf4Attachment {

// How the file is filled up to whole AES blocks. The insurer names none: its annex writes zero
// bytes (which cannot be told from a file's own trailing zero bytes), its sample kits differ.
enum class Padding { Zero, Pkcs7 };
// "zero" or "pkcs7", as the settings and the command line name them.
QString nameOf(Padding padding);
std::optional<Padding> paddingNamed(const QString &name);

// The insurer's RSA public key, from a PEM certificate (text before it, as the insurer's own
// file has, is skipped) or a bare PEM public key.
class PublicKey {
public:
    // Reads `pem`. A certificate outside its dates is refused, with its dates.
    static PublicKey fromPem(const QByteArray &pem);
    static PublicKey fromFile(const QString &path);

    bool isValid() const { return m_key != nullptr; }
    // Why the key cannot be used; empty when it can.
    QString error() const { return m_error; }
    evp_pkey_st *key() const { return m_key.get(); }

private:
    std::shared_ptr<evp_pkey_st> m_key;
    QString m_error;
};

struct Envelope {
    QByteArray json; // the six fields, written as the attachment's file
    QString error;   // why there is none
};

// Encrypts `file` for the insurer. Zero padding is refused for a file that ends in a zero byte
// (the insurer's decryptor could not give it back whole).
Envelope encrypt(const QByteArray &file, const QString &mimeType, const PublicKey &key, Padding padding);

} // namespace Cf4Attachment
