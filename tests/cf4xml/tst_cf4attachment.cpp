/*
 * Tests attachment encryption end to end with an insurer whose key is made in the test. Each case
 * builds a `PublicKey` from PEM text, seals bytes with `Cf4Attachment::encrypt`, and either opens
 * the JSON envelope with the insurer's private key or checks the refusal. The checks cover field
 * order, the SHA-256 hash, secret sizes, ciphertext length for each padding, fresh secrets per
 * envelope, and the error messages for unusable keys.
 */
#include "Cf4Attachment.h"
#include "TestInsurer.h"

#include <QCryptographicHash>
#include <QTest>

using Cf4Attachment::Padding;
using Cf4Attachment::PublicKey;

namespace {

// Read once at start-up, so every certificate made relative to it shares the same reference time.
const QDateTime now = QDateTime::currentDateTimeUtc();

// Builds a file cycling through A to Z with its final byte replaced by `last`; a size of 0 gives
// an empty array.
QByteArray sample(int size, char last = '>')
{
    QByteArray bytes;
    for (int k = 0; k < size; ++k)
        bytes += char('A' + k % 26);
    if (size > 0)
        bytes.back() = last;
    return bytes;
}

} // namespace

// The encrypted attachment, opened again with the private key of an insurer made in the test.
class TestCf4Attachment : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void eachEnvelopeHasItsOwnSecrets();
    void zeroPaddingRefusesATrailingZeroByte();
    void unusableKeysAreRefused_data();
    void unusableKeysAreRefused();

private:
    TestInsurer m_insurer;
};

void TestCf4Attachment::roundTrip_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<bool>("bareKey");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("docSize"); // of the ciphertext
    const auto zero = int(Padding::Zero), pkcs7 = int(Padding::Pkcs7);
    // Zero padding adds nothing to whole blocks, so 48 bytes stay 48, while 37 bytes are filled to
    // 48.
    QTest::newRow("zero, whole blocks") << zero << false << sample(48) << 48;
    QTest::newRow("zero, a part block") << zero << false << sample(37) << 48;
    // PKCS#7 always pads, so 48 bytes gain a whole block and become 64; 37 and 40 bytes each round
    // up to 48.
    QTest::newRow("PKCS#7, whole blocks") << pkcs7 << false << sample(48) << 64;
    QTest::newRow("PKCS#7, a part block") << pkcs7 << false << sample(37) << 48;
    QTest::newRow("PKCS#7, ends in a zero byte") << pkcs7 << false << sample(40, '\0') << 48;
    // The 30-byte XML document is zero-padded to 32.
    QTest::newRow("bare public key") << zero << true << QByteArray("<?xml version=\"1.0\"?>\n<EPCB/>\n") << 32;
}

void TestCf4Attachment::roundTrip()
{
    QFETCH(int, padding);
    QFETCH(bool, bareKey);
    QFETCH(QByteArray, file);
    QFETCH(int, docSize);
    // The certificate is valid from yesterday until a year ahead, so it counts as current.
    const PublicKey key = PublicKey::fromPem(bareKey ? m_insurer.publicKey() : m_insurer.certificate(now.addDays(-1), now.addYears(1)));
    QVERIFY2(key.isValid(), qPrintable(key.error()));

    const Cf4Attachment::Envelope envelope = Cf4Attachment::encrypt(file, "text/xml", key, Padding(padding));
    QVERIFY2(envelope.error.isEmpty(), qPrintable(envelope.error));
    const TestInsurer::Opened opened = m_insurer.open(envelope.json);
    QVERIFY2(opened.error.isEmpty(), qPrintable(opened.error));
    QCOMPARE(opened.fields, (QStringList{"docMimeType", "hash", "key1", "key2", "iv", "doc"}));
    QCOMPARE(opened.mimeType, "text/xml");
    QCOMPARE(opened.hash, QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex()));
    for (const QByteArray &secret : opened.secrets)
        QCOMPARE(secret.size(), 16);
    QCOMPARE(opened.decrypted.size(), docSize);
    // The padding is stripped by the scheme used for encryption before the result is compared with
    // the original file.
    const QByteArray back =
        Padding(padding) == Padding::Pkcs7 ? TestInsurer::withoutPkcs7(opened.decrypted) : TestInsurer::withoutZeros(opened.decrypted);
    QCOMPARE(back, file);
    // What the insurer checks on its side: the hash of what it decrypted.
    QCOMPARE(QCryptographicHash::hash(back, QCryptographicHash::Sha256).toHex(), opened.hash.toLatin1());
}

void TestCf4Attachment::eachEnvelopeHasItsOwnSecrets()
{
    const PublicKey key = PublicKey::fromPem(m_insurer.publicKey());
    const TestInsurer::Opened first = m_insurer.open(Cf4Attachment::encrypt(sample(64), "text/xml", key, Padding::Zero).json);
    const TestInsurer::Opened second = m_insurer.open(Cf4Attachment::encrypt(sample(64), "text/xml", key, Padding::Zero).json);
    // The same plaintext under the same padding decrypts to the same bytes and hash, so only the
    // secrets may differ.
    QCOMPARE(first.decrypted, second.decrypted);
    QCOMPARE(first.hash, second.hash);
    // Fresh random key halves and IV every time, and the two halves differ.
    for (int k = 0; k < 3; ++k)
        QVERIFY(first.secrets[k] != second.secrets[k]);
    QVERIFY(first.secrets[0] != first.secrets[1]);
}

void TestCf4Attachment::zeroPaddingRefusesATrailingZeroByte()
{
    const PublicKey key = PublicKey::fromPem(m_insurer.publicKey());
    // Trailing zeros are stripped on the insurer's side, so a file ending in a zero byte would
    // lose it; encryption is refused and no JSON is produced.
    const Cf4Attachment::Envelope refused = Cf4Attachment::encrypt(sample(40, '\0'), "text/xml", key, Padding::Zero);
    QVERIFY(refused.json.isEmpty());
    QVERIFY2(refused.error.contains("ends in a zero byte"), qPrintable(refused.error));
}

void TestCf4Attachment::unusableKeysAreRefused_data()
{
    QTest::addColumn<QByteArray>("pem");
    QTest::addColumn<QString>("error");
    const QDateTime expiredFrom(QDate(2014, 9, 30), QTime(8, 25, 6), Qt::UTC);
    const QDateTime expiredUntil(QDate(2014, 12, 29), QTime(8, 25, 6), Qt::UTC);
    // The expected message shows both validity dates in UTC, to the second.
    QTest::newRow("expired") << m_insurer.certificate(expiredFrom, expiredUntil)
                             << "The insurer's certificate has expired (valid from 2014-09-30 08:25:06 UTC to 2014-12-29 08:25:06 UTC)";
    QTest::newRow("not valid yet") << m_insurer.certificate(now.addDays(2), now.addYears(1)) << "is not valid yet";
    QTest::newRow("no key at all") << QByteArray("-----BEGIN NOTHING-----\nAAAA\n-----END NOTHING-----\n")
                                   << "neither a certificate nor a public key";
    QTest::newRow("not RSA") << TestInsurer::ellipticCurveKey() << "not an RSA key";
}

void TestCf4Attachment::unusableKeysAreRefused()
{
    QFETCH(QByteArray, pem);
    QFETCH(QString, error);
    const PublicKey key = PublicKey::fromPem(pem);
    QVERIFY(!key.isValid());
    QVERIFY2(key.error().contains(error), qPrintable(key.error()));
    // Encrypting with an invalid key gives no JSON and passes on the key's own error unchanged.
    const Cf4Attachment::Envelope refused = Cf4Attachment::encrypt(sample(32), "text/xml", key, Padding::Pkcs7);
    QVERIFY(refused.json.isEmpty());
    QCOMPARE(refused.error, key.error());
}

QTEST_GUILESS_MAIN(TestCf4Attachment)
#include "tst_cf4attachment.moc"
