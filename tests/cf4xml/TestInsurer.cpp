/*
 * Plays the insurer's side of the encrypted attachment in tests: the constructor makes a 2048-bit
 * RSA key pair, `certificate` and `publicKey` write its public half as PEM, and `open` reverses an
 * envelope. `open` parses the JSON, RSA-decrypts the two key halves and the IV with the private
 * key, and then AES-256-CBC-decrypts the document with padding left on. `withoutPkcs7` and
 * `withoutZeros` then strip whichever padding the test expects. Every PEM writer goes through
 * `drained`, which copies a memory BIO's contents and frees it.
 */
#include "TestInsurer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace {

// Copies everything written into a memory BIO and frees the BIO, so the caller must not use it
// afterwards.
QByteArray drained(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray bytes(data, int(size));
    BIO_free(bio);
    return bytes;
}

// Uses OpenSSL's two-call pattern: the first decrypt call with no output buffer reports the
// largest possible length, and the second writes the plaintext and sets the real length. Any
// failure returns an empty array, which `open` then catches by its size check.
QByteArray rsaDecrypt(EVP_PKEY *key, const QByteArray &sealed)
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    std::size_t length = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(sealed.constData());
    if (EVP_PKEY_decrypt_init(context.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_decrypt(context.get(), nullptr, &length, in, std::size_t(sealed.size())) <= 0)
        return {};
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char *>(out.data()), &length, in, std::size_t(sealed.size())) <= 0)
        return {};
    out.truncate(qsizetype(length));
    return out;
}

} // namespace

TestInsurer::TestInsurer() : m_key(EVP_RSA_gen(2048), EVP_PKEY_free)
{
    if (!m_key)
        throw std::runtime_error("no RSA key made");
}

QByteArray TestInsurer::certificate(const QDateTime &from, const QDateTime &until) const
{
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    // The version field counts from zero, so 2 makes an X.509 v3 certificate.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    ASN1_TIME_set(X509_getm_notBefore(certificate.get()), time_t(from.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(certificate.get()), time_t(until.toSecsSinceEpoch()));
    X509_set_pubkey(certificate.get(), m_key.get());
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("throwaway test insurer"), -1, -1, 0);
    // Issuer and subject are the same name, and the certificate is signed with its own key, so it
    // is self-signed.
    X509_set_issuer_name(certificate.get(), name);
    if (!X509_sign(certificate.get(), m_key.get(), EVP_sha256()))
        throw std::runtime_error("certificate not signed");
    BIO *out = BIO_new(BIO_s_mem());
    // Text before the certificate, as the insurer's own file has.
    BIO_puts(out, "Bag Attributes\n    friendlyName: test\n");
    PEM_write_bio_X509(out, certificate.get());
    return drained(out);
}

QByteArray TestInsurer::publicKey() const
{
    BIO *out = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(out, m_key.get());
    return drained(out);
}

QByteArray TestInsurer::ellipticCurveKey()
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    BIO *out = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(out, key.get());
    return drained(out);
}

// Anything that stops the envelope opening is reported in `error` with the later fields left
// empty, so a test can print that reason.
TestInsurer::Opened TestInsurer::open(const QByteArray &json) const
{
    Opened opened;
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parsing);
    if (!document.isObject()) {
        opened.error = parsing.errorString();
        return opened;
    }
    // The fields in the order the file writes them (QJsonObject sorts its keys); no value holds
    // a quote.
    static const QRegularExpression field(QStringLiteral("\"(\\w+)\":"));
    // Field names are read from the raw text by pattern rather than from the parsed object, so the
    // test can check the order the envelope was written in.
    for (auto match = field.globalMatch(QString::fromLatin1(json)); match.hasNext();)
        opened.fields << match.next().captured(1);
    const QJsonObject envelope = document.object();
    opened.mimeType = envelope.value("docMimeType").toString();
    opened.hash = envelope.value("hash").toString();
    const QByteArray first = rsaDecrypt(m_key.get(), QByteArray::fromBase64(envelope.value("key1").toString().toLatin1()));
    const QByteArray second = rsaDecrypt(m_key.get(), QByteArray::fromBase64(envelope.value("key2").toString().toLatin1()));
    const QByteArray iv = rsaDecrypt(m_key.get(), QByteArray::fromBase64(envelope.value("iv").toString().toLatin1()));
    opened.secrets = {first, second, iv};
    const QByteArray password = first + second;
    const QByteArray doc = QByteArray::fromBase64(envelope.value("doc").toString().toLatin1());
    // AES-256 needs a 32-byte key, so the two halves must be 16 bytes each, and the IV must be 16
    // bytes; an RSA decrypt that failed gives 0 bytes and lands here.
    if (password.size() != 32 || iv.size() != 16) {
        opened.error = QStringLiteral("the key halves or the IV do not decrypt");
        return opened;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The extra block leaves room for anything the final call writes.
    QByteArray out(doc.size() + 16, Qt::Uninitialized);
    auto *target = reinterpret_cast<unsigned char *>(out.data());
    int written = 0, last = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char *>(password.constData()),
                           reinterpret_cast<const unsigned char *>(iv.constData())) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_DecryptUpdate(context.get(), target, &written, reinterpret_cast<const unsigned char *>(doc.constData()), int(doc.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), target + written, &last) != 1) {
        opened.error = QStringLiteral("the document does not decrypt");
        return opened;
    }
    out.truncate(written + last);
    opened.decrypted = out;
    return opened;
}

QByteArray TestInsurer::withoutPkcs7(const QByteArray &decrypted)
{
    // PKCS#7 padding is n bytes, each of value n, with n from 1 to 16. For example, 37 bytes
    // padded to 48 end in eleven bytes of value 11. A readable marker is returned instead of an
    // empty array, so a failed comparison shows why.
    const int pad = decrypted.isEmpty() ? 0 : static_cast<unsigned char>(decrypted.back());
    if (pad < 1 || pad > 16 || pad > decrypted.size() || decrypted.right(pad) != QByteArray(pad, char(pad)))
        return "(no PKCS#7 padding)";
    return decrypted.chopped(pad);
}

QByteArray TestInsurer::withoutZeros(QByteArray decrypted)
{
    // Every trailing zero is removed, so a file that itself ended in a zero byte could not be told
    // apart from its padding.
    while (decrypted.endsWith('\0'))
        decrypted.chop(1);
    return decrypted;
}
