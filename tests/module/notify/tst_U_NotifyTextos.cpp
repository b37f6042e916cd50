// The notification texts: placeholder filling, size texts, the address rule and the list validation.
#include "module/notify/U_Notify.h"

#include "tests/support/messagerecorder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace korva;

// Runs table-driven checks on the static text helpers of TF_Notify and on its list validation. A
// slot ending in _data fills rows, and Qt Test then calls the slot of the same name without the
// suffix once per row, where QFETCH reads the columns by name. Results are compared literally, so
// wording, accents and decimal signs are part of what is fixed here. File sizes and ownership need
// real files and objects, so those two slots have no table.
class TstNotifyTextos : public QObject
{
    Q_OBJECT

private slots:
    void placeholders_data()
    {
        QTest::addColumn<QStringList>("tags");  // placeholder, value, placeholder, value...
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << QStringList{"<CLIENTE_CNPJ>", "12.345"}
                                          << "<CLIENTE_CNPJ> e <CLIENTE_CNPJ>" << "12.345 e 12.345";
        // Placeholders match without regard to case: the tag is in capitals, the template in small
        // letters, and the value still goes in.
        QTest::newRow("small letters in the template") << QStringList{"<CLIENTE_CNPJ>", "12.345"}
                                                       << "CNPJ <cliente_cnpj>." << "CNPJ 12.345.";
        QTest::newRow("empty value prints nothing") << QStringList{"<CLIENTE_TOTAL_ATRASADOS>", ""}
                                                    << "Atrasados: <CLIENTE_TOTAL_ATRASADOS>." << "Atrasados: .";
        // Pairs are applied in list order to the growing text: <A> turns into x<B>y, then <B> is
        // replaced inside it, giving x-y.
        QTest::newRow("a value holding a later placeholder is filled too")
            << QStringList{"<A>", "x<B>y", "<B>", "-"} << "<A>" << "x-y";
        // The same two pairs reversed: <B> is looked for while the text is still <A>, and there is
        // no second pass once <A> has brought a <B> in.
        QTest::newRow("an earlier placeholder in a later value stays")
            << QStringList{"<B>", "-", "<A>", "x<B>y"} << "<A>" << "x<B>y";
        QTest::newRow("unknown placeholder stays") << QStringList{"<A>", "1"} << "<Z>" << "<Z>";
        // An empty search text would match between all letters, so such a pair has to be skipped.
        QTest::newRow("empty placeholder ignored") << QStringList{"", "1"} << "abc" << "abc";
    }
    void placeholders()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, original);
        QFETCH(QString, expected);
        QList<TTag> lista;
        // Walks the flat list in steps of two; the i + 1 test keeps tags[i + 1] in range even if a
        // row had an odd number of entries.
        for (qsizetype i = 0; i + 1 < tags.size(); i += 2)
            lista.append({tags[i], tags[i + 1]});
        QCOMPARE(TF_Notify::SubstituiVariavelMensagem(lista, original), expected);
    }

    void sizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        const QString br = "pt_BR";
        // -1 is what TamanhoArquivoBytes returns for a missing file, and it is printed as it is.
        QTest::newRow("missing file") << qint64(-1) << br << "-1 bytes";
        QTest::newRow("empty file") << qint64(0) << br << "0 bytes";
        // The limits are exclusive: 1024 stays in bytes, while 1025 / 1024 = 1.00098 is rounded to
        // two decimals and prints as 1 Kb.
        QTest::newRow("1024 is still bytes") << qint64(1024) << br << "1024 bytes";
        QTest::newRow("1025") << qint64(1025) << br << "1 Kb";
        QTest::newRow("1536 in Brazil") << qint64(1536) << br << "1,5 Kb";
        QTest::newRow("1536 in English") << qint64(1536) << "en_US" << "1.5 Kb";
        // 1024010 / 1024 = 1000.0098, rounded to 1000,01. The thousands get no group separator,
        // and trailing zeros are dropped in the other rows.
        QTest::newRow("two decimals at most") << qint64(1000) * 1024 + 10 << br << "1000,01 Kb";
        QTest::newRow("exactly 1 MiB is 1024 Kb") << qint64(1048576) << br << "1024 Kb";
        QTest::newRow("just above 1 MiB") << qint64(1048577) << br << "1 Mb";
        QTest::newRow("1.5 MiB") << qint64(1572864) << br << "1,5 Mb";
        QTest::newRow("exactly 1 GiB is 1024 Mb") << qint64(1073741824) << br << "1024 Mb";
        // The first factor is made qint64 so that the product, 3221225472, is computed in 64 bits;
        // it does not fit a 32-bit int.
        QTest::newRow("3 GiB keeps its size") << qint64(3) * 1073741824 << br << "3 Gb";
    }
    void sizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(TF_Notify::TamanhoFormatado(bytes, QLocale(locale)), expected);
    }

    void fileSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("boleto.pdf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536, 'x'));
        // Closing flushes the buffered bytes, so the size read from disk below is the full 1536.
        f.close();
        QCOMPARE(TF_Notify::TamanhoArquivoBytes(path), qint64(1536));
        QCOMPARE(TF_Notify::TamanhoArquivoBytes(dir.filePath("nada.pdf")), qint64(-1));
        QCOMPARE(TF_Notify::TamanhoArquivoBytes(dir.path()), qint64(-1));  // a folder is no file
        // getTamanhoArquivoFormatado takes no locale, so the decimal comma must come from the
        // default one. The setting holds for the whole process; the sizes table is independent of
        // it because it passes its own locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(TF_Notify::getTamanhoArquivoFormatado(path), QStringLiteral("1,5 Kb"));
        QCOMPARE(TF_Notify::getTamanhoArquivoFormatado(dir.filePath("nada.pdf")), QStringLiteral("-1 bytes"));
    }

    void address_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "joao@empresa.com.br" << true;
        QTest::newRow("8 characters") << "ab@c.com" << true;
        QTest::newRow("7 characters") << "a@b.com" << false;
        QTest::newRow("two @") << "joao@x@empresa.com" << false;
        QTest::newRow("no @") << "joao.empresa.com" << false;
        QTest::newRow("no dot") << "joao@empresacom" << false;
        // A dot may not touch the @ on either side; this row and the next cover both orders.
        QTest::newRow("@.") << "joao@.empresa.com" << false;
        QTest::newRow(".@") << "joao.@empresa.com" << false;
        QTest::newRow("starts with a dot") << ".joao@empresa.com" << false;
        QTest::newRow("ends with a dot") << "joao@empresa.com." << false;
        QTest::newRow("starts with @") << "@joaoempresa.com" << false;
        QTest::newRow("cedilla") << "cobrança@empresa.com" << false;
        QTest::newRow("accent") << "joão@empresa.com" << false;
        QTest::newRow("semicolon inside") << "joao;maria@empresa.com" << false;
        QTest::newRow("comma passes the rule") << "joao,x@empresa.com" << true;
        QTest::newRow("spacing tilde") << "jo˜ao@empresa.com" << false;
        QTest::newRow("plus sign") << "joao+boleto@empresa.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void address()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(TF_Notify::EmailValido(email), valid);
    }

    void listValidation_data()
    {
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("remetente");
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<QString>("destinatario");
        QTest::addColumn<QString>("warning");  // empty: valid
        const QString ok = "fin@cliente.com.br";
        QTest::newRow("valid") << "Segue boleto." << ok << "Boleto" << "a@cliente.com.br;b@cliente.com.br" << "";
        QTest::newRow("blank after the semicolon passes") << "m" << ok << "s" << "a@cliente.com.br; b@cliente.com.br"
                                                          << "";
        // Blanks and line breaks alone count as no message. The warning names the notification by
        // chave and nome, here 77 - Cliente X.
        QTest::newRow("blank message") << "  \n " << ok << "s" << ok
                                       << "É Necessário Informar uma Mensagem para a Entidade: 77 - Cliente X!";
        QTest::newRow("blank sender") << "m" << " " << "s" << ok
                                      << "É Necessário Informar o Remetente para a Entidade: 77 - Cliente X!";
        QTest::newRow("blank subject") << "m" << ok << "" << ok
                                       << "É Necessário Informar o Assunto para a Entidade: 77 - Cliente X!";
        QTest::newRow("blank list") << "m" << ok << "s" << "  "
                                    << "É Necessário informar o Email para a Entidade: 77 - Cliente X!";
        // The empty piece after the last semicolon is judged as an address of its own and makes
        // the whole list invalid.
        QTest::newRow("list ending in a semicolon") << "m" << ok << "s" << "a@cliente.com.br;"
                                                    << "Email Inválido para a Entidade: 77 - Cliente X!";
        // Only semicolons separate addresses. Unsplit, this text holds two @ and fails, although a
        // comma by itself passes the address rule.
        QTest::newRow("list with commas") << "m" << ok << "s" << "a@cliente.com.br,b@cliente.com.br"
                                          << "Email Inválido para a Entidade: 77 - Cliente X!";
        QTest::newRow("second address bad") << "m" << ok << "s" << "a@cliente.com.br;b@.cliente.com"
                                            << "Email Inválido para a Entidade: 77 - Cliente X!";
    }
    void listValidation()
    {
        QFETCH(QString, mensagem);
        QFETCH(QString, remetente);
        QFETCH(QString, assunto);
        QFETCH(QString, destinatario);
        QFETCH(QString, warning);
        // A valid notification goes first, so a warning about 77 shows that the check moves on
        // past the first entry.
        TNotificacoes valida;
        valida.chave = "1";
        valida.nome = "Primeiro";
        valida.mensagem = "m";
        valida.remetente = valida.destinatario = "fin@cliente.com.br";
        valida.assunto = "s";
        TNotificacoes n;
        n.chave = "77";
        n.nome = "Cliente X";
        n.mensagem = mensagem;
        n.remetente = remetente;
        n.assunto = assunto;
        n.destinatario = destinatario;
        // Has to exist before the validation runs, so that it can record the warnings raised
        // there.
        test::MessageRecorder messages;
        TF_Notify f;
        QCOMPARE(f.validarListaDeEmail({&valida, &n}), warning.isEmpty());
        QCOMPARE(messages.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
        // A valid row records no message, so last() is asked for only when a warning is expected.
        if (!warning.isEmpty())
            QCOMPARE(messages.last().kind, ui::MsgKind::Warning);
    }

    void attachmentOwnership()
    {
        // The last value is the owner: 0 and an unset QVariant both mean the attachment goes to
        // everyone, while "12" limits it to entity 12, whether asked with a number or a text.
        TAnexo todos{"a.pdf", "/x/a.pdf", "1 Kb", 0};
        TAnexo vazio{"b.pdf", "/x/b.pdf", "1 Kb", QVariant()};
        TAnexo dele{"c.pdf", "/x/c.pdf", "1 Kb", "12"};
        QVERIFY(todos.pertenceA(12) && vazio.pertenceA(12));
        QVERIFY(dele.pertenceA(12) && dele.pertenceA(QStringLiteral("12")));
        QVERIFY(!dele.pertenceA(13));
        // The notification's own entity goes with it; a caller's one stays with the caller.
        TEntidade doChamador;
        doChamador.adicionarTag("<X>", "1");
        {
            TNotificacoes n;
            n.Entidade->adicionarTag("<Y>", "2");
            // From here n.Entidade is the caller's object: looking up <x> finds its <X> with value
            // 1, again without regard to case. The <Y> tag stayed with the entity n had before.
            n.usarEntidade(&doChamador);
            QCOMPARE(n.Entidade->tag("<x>")->valor.toString(), QStringLiteral("1"));
        }
        // n is gone by now, so this read works only if its destructor left the caller's entity
        // alone.
        QCOMPARE(doChamador.ListaTags.size(), 1);
    }
};

// The moc include below is needed because a class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(TstNotifyTextos)
#include "tst_U_NotifyTextos.moc"
