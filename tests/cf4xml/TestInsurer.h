#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

struct evp_pkey_st;

// A throwaway insurer for the tests: an RSA key pair made in the test, its self-signed
// certificate for chosen dates, and the opening of an attachment with the private key, as only
// the insurer can.
class TestInsurer {
public:
    TestInsurer();

    QByteArray certificate(const QDateTime &from, const QDateTime &until) const;
    QByteArray publicKey() const;
    // A public key that is no RSA key.
    static QByteArray ellipticCurveKey();

    // What the insurer's decryptor finds in an envelope.
    struct Opened {
        QString error;           // why it cannot be opened; the rest is empty then
        QStringList fields;      // the envelope's fields, in their order
        QString mimeType, hash;
        QList<QByteArray> secrets; // the two key halves and the IV, decrypted
        QByteArray decrypted;    // the AES output, padding still on
    };
    Opened open(const QByteArray &json) const;

    // The decrypted bytes without their padding: PKCS#7 as its last byte says, zero padding as
    // trailing zero bytes.
    static QByteArray withoutPkcs7(const QByteArray &decrypted);
    static QByteArray withoutZeros(QByteArray decrypted);

private:
    std::shared_ptr<evp_pkey_st> m_key;
};
