/*
 * Builds the insurer's encrypted attachment. PublicKey reads an RSA key from a PEM certificate,
 * refusing one outside its dates, or from a bare PEM public key, and keeps either the key or an
 * error text. encrypt hashes the original file with SHA-256 and draws two random 16-byte halves
 * and an IV. It then encrypts the file with AES-256-CBC under the 32-byte joined halves, seals
 * each half and the IV separately with RSA, and writes all of them as one JSON object. libcrypto
 * objects live in unique_ptrs bound to their own free functions, and the random bytes live in
 * Secret, which wipes them when it is destroyed.
 */
#include "Cf4Attachment.h"

#include <QDateTime>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <array>

namespace Cf4Attachment {

namespace {

// Lets a unique_ptr call the matching libcrypto free function. BIO_free_all frees a whole BIO
// chain.
template <typename T, void (*Free)(T *)>
struct Freer {
    void operator()(T *object) const { Free(object); }
};
using Bio = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using Certificate = std::unique_ptr<X509, Freer<X509, X509_free>>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, Freer<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Freer<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;

// Secret bytes, wiped when they go.
template <std::size_t N>
struct Secret {
    std::array<unsigned char, N> bytes{};
    Secret() = default;
    // Without copies the bytes exist once and are cleansed once.
    Secret(const Secret &) = delete;
    Secret &operator=(const Secret &) = delete;
    ~Secret() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    // Returns false when the random generator fails, and callers then stop.
    bool randomise() { return RAND_bytes(bytes.data(), int(bytes.size())) == 1; }
};

// libcrypto's last error, in its own words; its queue is left empty.
QString cryptoError()
{
    // Reports the earliest queued error. Clearing the rest keeps them out of any later report.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("unknown error");
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

QString utcText(const ASN1_TIME *time)
{
    tm parts{};
    if (!ASN1_TIME_to_tm(time, &parts))
        return QStringLiteral("(unreadable date)");
    // struct tm counts years from 1900 and months from 0, hence the adjustments.
    const QDateTime utc(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                        QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
    return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"));
}

Bio memoryOf(const QByteArray &bytes)
{
    // The memory BIO reads the QByteArray's own bytes, so the array must outlive the BIO.
    return Bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

// `data` encrypted with the public key, PKCS#1 v1.5 as the insurer's sample kits do.
std::optional<QByteArray> rsaEncrypt(EVP_PKEY *key, const unsigned char *data, std::size_t size)
{
    KeyContext context(EVP_PKEY_CTX_new(key, nullptr));
    std::size_t length = 0;
    // This first EVP_PKEY_encrypt call has no output buffer and only asks for the length. The
    // second call writes the data and updates length to the bytes produced.
    if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_encrypt(context.get(), nullptr, &length, data, size) <= 0)
        return std::nullopt;
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char *>(out.data()), &length, data, size) <= 0)
        return std::nullopt;
    out.truncate(qsizetype(length));
    return out;
}

std::optional<QByteArray> aesEncrypt(const QByteArray &plain, const unsigned char *key, const unsigned char *iv, bool pkcs7)
{
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), pkcs7 ? 1 : 0) != 1)
        return std::nullopt;
    // The buffer is one block longer than the input, which leaves room for the block PKCS#7 may
    // add. With padding off, an input that is not a whole number of blocks makes the final step
    // fail, and the result is nullopt.
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    auto *target = reinterpret_cast<unsigned char *>(out.data());
    int written = 0, last = 0;
    if (EVP_EncryptUpdate(context.get(), target, &written, reinterpret_cast<const unsigned char *>(plain.constData()),
                          int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), target + written, &last) != 1)
        return std::nullopt;
    out.truncate(written + last);
    return out;
}

} // namespace

QString nameOf(Padding padding)
{
    return padding == Padding::Zero ? QStringLiteral("zero") : QStringLiteral("pkcs7");
}

std::optional<Padding> paddingNamed(const QString &name)
{
    if (name == u"zero")
        return Padding::Zero;
    if (name == u"pkcs7")
        return Padding::Pkcs7;
    return std::nullopt;
}

PublicKey PublicKey::fromPem(const QByteArray &pem)
{
    PublicKey result;
    // Clears leftover queue entries so they are not reported as this key's fault.
    ERR_clear_error();
    EVP_PKEY *key = nullptr;
    Bio input = memoryOf(pem);
    if (Certificate certificate{PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr)}) {
        const ASN1_TIME *from = X509_get0_notBefore(certificate.get());
        const ASN1_TIME *until = X509_get0_notAfter(certificate.get());
        const QString dates = QStringLiteral("valid from %1 to %2").arg(utcText(from), utcText(until));
        if (X509_cmp_current_time(until) <= 0) {
            result.m_error = QStringLiteral("The insurer's certificate has expired (%1): ask PhilHealth for its current one.").arg(dates);
            return result;
        }
        if (X509_cmp_current_time(from) >= 0) {
            result.m_error = QStringLiteral("The insurer's certificate is not valid yet (%1).").arg(dates);
            return result;
        }
        // X509_get_pubkey hands back a reference of its own, which owned frees later, so freeing
        // the certificate does not free the key.
        key = X509_get_pubkey(certificate.get());
    } else {
        ERR_clear_error();
        // The first read consumed the BIO, so a fresh one over the same bytes is tried as a bare
        // public key.
        input = memoryOf(pem);
        key = PEM_read_bio_PUBKEY(input.get(), nullptr, nullptr, nullptr);
    }
    if (!key) {
        ERR_clear_error();
        result.m_error = QStringLiteral("The file holds neither a certificate nor a public key in PEM form.");
        return result;
    }
    // Taking ownership before the RSA check frees the key on the refusal path too.
    std::shared_ptr<evp_pkey_st> owned(key, EVP_PKEY_free);
    if (!EVP_PKEY_is_a(key, "RSA")) {
        result.m_error = QStringLiteral("The insurer's key is not an RSA key.");
        return result;
    }
    result.m_key = owned;
    return result;
}

PublicKey PublicKey::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PublicKey unreadable;
        unreadable.m_error = QStringLiteral("The insurer's certificate %1 cannot be read: %2").arg(path, file.errorString());
        return unreadable;
    }
    return fromPem(file.readAll());
}

Envelope encrypt(const QByteArray &file, const QString &mimeType, const PublicKey &key, Padding padding)
{
    // An unusable key passes on its own error text.
    if (!key.isValid())
        return {{}, key.error()};
    QByteArray plain = file;
    if (padding == Padding::Zero) {
        if (plain.endsWith('\0'))
            return {{}, QStringLiteral("The file ends in a zero byte, which zero padding would lose: choose PKCS#7 padding.")};
        // Pads up to the next multiple of 16 and adds nothing to a whole block: 20 bytes gain 12
        // zeros, 32 bytes gain none. The hash below is taken of the unpadded file.
        plain.append(QByteArray((16 - plain.size() % 16) % 16, '\0'));
    }

    ERR_clear_error();
    std::array<unsigned char, 32> hash{};
    unsigned int hashLength = 0;
    Secret<16> first, second, iv;
    Secret<32> password;
    if (EVP_Digest(file.constData(), std::size_t(file.size()), hash.data(), &hashLength, EVP_sha256(), nullptr) != 1 ||
        !first.randomise() || !second.randomise() || !iv.randomise())
        return {{}, QStringLiteral("The file cannot be encrypted: %1").arg(cryptoError())};
    // The password is the two halves one after the other.
    std::copy(first.bytes.cbegin(), first.bytes.cend(), password.bytes.begin());
    std::copy(second.bytes.cbegin(), second.bytes.cend(), password.bytes.begin() + 16);

    // Asks for PKCS#7 only when it was chosen. A zero-padded input is already whole blocks, so the
    // cipher adds nothing to it.
    const auto doc = aesEncrypt(plain, password.bytes.data(), iv.bytes.data(), padding == Padding::Pkcs7);
    // Each half and the IV are sealed separately, and each sealed value is as long as the key's
    // modulus.
    const auto key1 = rsaEncrypt(key.key(), first.bytes.data(), first.bytes.size());
    const auto key2 = rsaEncrypt(key.key(), second.bytes.data(), second.bytes.size());
    const auto sealedIv = rsaEncrypt(key.key(), iv.bytes.data(), iv.bytes.size());
    if (!doc || !key1 || !key2 || !sealedIv)
        return {{}, QStringLiteral("The file cannot be encrypted: %1").arg(cryptoError())};

    // Every value is hex, base64 or a MIME type, none of which JSON needs to escape; the fields
    // keep the guideline's order.
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(hash.data()), int(hashLength)).toHex();
    // The hash is written as lowercase hex. The RSA-sealed values and the encrypted file are
    // base64.
    QByteArray json = "{\"docMimeType\":\"" + mimeType.toLatin1() + "\",\"hash\":\"" + hex + "\",\"key1\":\"" + key1->toBase64() +
                      "\",\"key2\":\"" + key2->toBase64() + "\",\"iv\":\"" + sealedIv->toBase64() + "\",\"doc\":\"" +
                      doc->toBase64() + "\"}";
    return {json, {}};
}

} // namespace Cf4Attachment
