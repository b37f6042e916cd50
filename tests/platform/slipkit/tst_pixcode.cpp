// The Pix BR Code: the published example payloads rebuilt byte for byte from their inputs, payloads banks return
// read and checked, and what is refused.
#include "platform/slipkit/pixcode.h"
#include "platform/slipkit/slipkiterror.h"

#include <QtTest>

using namespace korva::slipkit;

namespace {

// Published payloads (CRC-16/CCITT-FALSE over the text including "6304").
const QString kStatic =
    QStringLiteral("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865"
                   "802BR5913Fulano de Tal6008BRASILIA62070503***63041D3D");
// Field 26 holds 70 characters: 18 for 0014br.gov.bcb.pix, then 4 for the tag and length 2548 and
// 48 for the address. Unlike the static payload it carries 010212, and its address sits under 25
// where the static one has the key under 01.
const QString kDynamic =
    QStringLiteral("00020101021226700014br.gov.bcb.pix2548pix.example.com/8b3da2f39a4140d1a91abd93113bd44"
                   "15204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***630464E4");
// Reading 8 characters for 62 takes in 0503*** and the 6 of 6304. What is left, 304170E, then
// reads as tag 30 with length 41, far more than the three characters that remain. Keep the 08 as
// it is, since the refusal test depends on it.
const QString kPhoneWithAmount =
    QStringLiteral("00020126360014BR.GOV.BCB.PIX0114+5511943214321520400005303986540566.665802BR"
                   "5907EMPRESA6008BRASILIA62080503***6304170E");
// The amount is 5404 followed by 3.00, so its length counts the point and both decimals.
const QString kBankHybrid =
    QStringLiteral("00020101021226920014br.gov.bcb.pix2570qrcodepix-h.bb.com.br/pix/v2/cobv/ab49966b-"
                   "c17e-46b6-a798-7aff3e72411752040000530398654043.005802BR5925MERCEARIA MANASSES "
                   "PEREIR6008BRASILIA62070503***6304665D");
// Here an 80 template of 80 characters stands between 62 and the CRC, with a GUI and an address of
// its own, so a reader can't take 62 to be the last field before 63.
const QString kComposite =
    QStringLiteral("00020101021226810014br.gov.bcb.pix2559pix.example.com/qr/v2/cobv/1e6c54d3ec9449b7a7f"
                   "c53b6b0f998e75204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***8080001"
                   "4br.gov.bcb.pix2558pix.example.com/qr/v2/rec/3ffa640fa4f14080adccb949fa2dc0d06304A441");

} // namespace

// Qt Test runs each slot ending in _data first, then calls the slot of the same name once per row.
// Column names and types must match the QFETCH lines, or the fetch fails at run time.
class TestPixCode : public QObject
{
    Q_OBJECT
private slots:
    // 29B1 is the standard check value of this CRC for the digits 1 to 9, so a failure here points
    // at the CRC itself and not at the payload layout.
    void crcCheckValue() { QCOMPARE(pix::crc16("123456789"), QStringLiteral("29B1")); }

    void builtFromTheirInputs_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("published");
        const pix::Recebedor fulano{QStringLiteral("Fulano de Tal"), QStringLiteral("BRASILIA")};
        QTest::newRow("static, random key, no txid")
            << pix::staticCode(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"), QString(), fulano) << kStatic;
        QTest::newRow("dynamic, protocol dropped")
            << pix::dynamicCode(QStringLiteral("https://pix.example.com/8b3da2f39a4140d1a91abd93113bd441"), fulano)
            << kDynamic;
        QTest::newRow("dynamic with amount, name cut to 25")
            << pix::dynamicCode(
                   QStringLiteral("qrcodepix-h.bb.com.br/pix/v2/cobv/ab49966b-c17e-46b6-a798-7aff3e724117"),
                   {QStringLiteral("MERCEARIA MANASSES PEREIRA DA SILVA"), QStringLiteral("BRASILIA")}, Currency(3.0))
            << kBankHybrid;
        // A zero amount must give the same bytes as no amount at all: no field 54, and so the same
        // CRC.
        QTest::newRow("amount zero is left out")
            << pix::staticCode(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"), QString(), fulano, Currency(0.0))
            << kStatic;
    }
    void builtFromTheirInputs()
    {
        QFETCH(QString, built);
        QFETCH(QString, published);
        QCOMPARE(built, published);
        // What the builder writes must also pass the reader, and come back unchanged.
        QCOMPARE(pix::checkedPayload(built), published);
    }

    // Names and cities lose their accents and are cut to 25 and 15; the txid goes to 62-05.
    void staticFromASlipsBeneficiary()
    {
        const QString code =
            pix::staticCode(QStringLiteral("18939969000198"), QStringLiteral("FATURA000006"),
                            {QStringLiteral("Transportadora Serra Azul Ltda"), QStringLiteral("São José dos Campos")},
                            Currency(10002.07));
        // 10002.07 is 8 characters long, hence 5408 before it.
        QVERIFY2(code.contains(QStringLiteral("540810002.07")), qPrintable(code));
        QVERIFY2(code.contains(QStringLiteral("5925Transportadora Serra Azul")), qPrintable(code));
        // The city is cut to "Sao Jose dos Ca", 15 characters; the 6 after it is the start of
        // field 62, which proves the cut falls exactly there.
        QVERIFY2(code.contains(QStringLiteral("6015Sao Jose dos Ca6")), qPrintable(code));
        // The txid has 12 characters, and its own tag and length add 4, so the outer length is 16.
        QVERIFY2(code.contains(QStringLiteral("62160512FATURA000006")), qPrintable(code));
        QCOMPARE(pix::checkedPayload(code), code);
    }

    void returnedPayloadsAccepted_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("bank's hybrid slip") << kBankHybrid;
        QTest::newRow("with a recurrence template") << kComposite;
        QTest::newRow("lower-case CRC") << kStatic.chopped(4) + QStringLiteral("1d3d");
        // The CRC covers the GUI, so it has to be worked out again after the change. chopped(4)
        // removes only the four CRC digits and keeps 6304, which the sum includes; the GUI stays
        // 14 characters long, so no length changes.
        QTest::newRow("upper-case GUI") << [] {
            QString body = kStatic.chopped(4);
            body.replace(QStringLiteral("br.gov.bcb.pix"), QStringLiteral("BR.GOV.BCB.PIX"));
            return body + pix::crc16(body.toUtf8());
        }();
    }
    void returnedPayloadsAccepted()
    {
        QFETCH(QString, payload);
        // The payload comes back as given: a lower-case CRC or an upper-case GUI is accepted but
        // not normalised.
        QCOMPARE(pix::checkedPayload(payload), payload);
    }

    // Each row gives a fragment of the message, so a payload refused for another reason fails the
    // test. In the hand-edited row, 13 characters from "John Doe" run on to "John Doe6008B", and
    // the next tag and length would be read from "RASI".
    void refused_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong CRC") << kStatic.chopped(4) + QStringLiteral("1D3E") << "CRC 1D3E errado (o certo é 1D3D)";
        // Field 26 starts its value after 10 characters and claims 58, but a cut at 60 leaves only
        // 50.
        QTest::newRow("a length that runs past the end") << kStatic.left(60) << "passa do fim";
        // a published example whose CRC verifies but whose 62 says 8 characters for 7
        QTest::newRow("txid template one character short") << kPhoneWithAmount << "passa do fim";
        // a name whose declared length (13) is not its own: the next object starts in the wrong place
        QTest::newRow("hand-edited name")
            << QStringLiteral(
                   "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
                   "5913John Doe6008BRASILIA62070503***6304DB5E")
            << "Pix:";
        QTest::newRow("not a Pix payload") << QStringLiteral("000202") << "indicador de formato";
        // The CRC is computed over this body, so the absent field 26 is the only reason left to
        // refuse it.
        QTest::newRow("no Pix account") << [] {
            const QString body =
                QStringLiteral("0002015204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***6304");
            return body + pix::crc16(body.toUtf8());
        }() << "falta a conta Pix";
        // The extra character also shifts the lengths and spoils the CRC, yet the message must
        // name the character. The copy is needed because insert changes the string in place.
        QTest::newRow("a control character") << QString(kStatic).insert(40, QChar(0x0a)) << "não se imprime";
        QTest::newRow("longer than 512") << QString(513, QLatin1Char('0')) << "no máximo 512";
    }
    void refused()
    {
        QFETCH(QString, payload);
        QFETCH(QString, message);
        try {
            pix::checkedPayload(payload);
            // QFAIL records the failure and leaves the slot, so a payload that gets through can't
            // pass unnoticed.
            QFAIL("accepted");
        } catch (const SlipError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    void builderRefusals_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("txid");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("message");
        QTest::newRow("txid with a hyphen") << "chave@example.com"
                                            << "FAT-6"
                                            << "Empresa"
                                            << "txid";
        QTest::newRow("txid of 26") << "chave@example.com" << QString(26, QLatin1Char('A')) << "Empresa"
                                    << "txid";
        // A key of 78 would need 18 + 4 + 78 = 100 characters in field 26, one more than a
        // two-digit length can state.
        QTest::newRow("key of 78") << QString(78, QLatin1Char('k')) << ""
                                   << "Empresa"
                                   << "chave";
        // A key of blanks counts as no key. The empty txid beside it is allowed, as the static
        // payload with *** shows.
        QTest::newRow("no key") << "  "
                                << ""
                                << "Empresa"
                                << "chave";
        QTest::newRow("no name") << "chave@example.com"
                                 << ""
                                 << " "
                                 << "nome";
    }
    void builderRefusals()
    {
        QFETCH(QString, chave);
        QFETCH(QString, txid);
        QFETCH(QString, nome);
        QFETCH(QString, message);
        try {
            // The city is valid in every row, so the refusal has to come from the key, the txid or
            // the name.
            pix::staticCode(chave, txid, {nome, QStringLiteral("BRASILIA")});
            QFAIL("built");
        } catch (const SlipError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }
};

// The tests need no GUI application. The .moc include below is required because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPixCode)
#include "tst_pixcode.moc"
