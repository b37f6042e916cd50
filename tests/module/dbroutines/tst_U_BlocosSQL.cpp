// Replace-all and the switching of marked statement blocks.
#include "module/dbroutines/U_BlocosSQL.h"

#include <QtTest>

class tst_U_BlocosSQL : public QObject
{
    Q_OBJECT
private slots:
    void substituiTodos_data();
    void substituiTodos();
    void alterna_data();
    void alterna();
    void roundTrip();
};

void tst_U_BlocosSQL::substituiTodos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("procura");
    QTest::addColumn<QString>("troca");
    QTest::addColumn<QString>("expected");
    // Matches at 0 and 2 each become "a", giving "aa". Scanning the result again would wrongly
    // shrink it to "a".
    QTest::newRow("no overlap") << "aaaa"
                                << "aa"
                                << "a"
                                << "aa";
    // Matching runs from the left: positions 0-1 and 2-3 become "b", and the fifth letter has no
    // partner and stays.
    QTest::newRow("odd leftover") << "aaaaa"
                                  << "aa"
                                  << "b"
                                  << "bba";
    // The search has to resume after the inserted text; the "::" just written contains ":" and
    // would otherwise match without end.
    QTest::newRow("inserted text not searched again") << "a:b:c"
                                                      << ":"
                                                      << "::"
                                                      << "a::b::c";
    QTest::newRow("replacement contains search") << "xx"
                                                 << "x"
                                                 << "xyx"
                                                 << "xyxxyx";
    QTest::newRow("case-sensitive") << "Aa aA"
                                    << "a"
                                    << "-"
                                    << "A- -A";
    // An empty search text would match at every position, so the text is expected back unchanged.
    QTest::newRow("empty search") << "abc"
                                  << ""
                                  << "z"
                                  << "abc";
    QTest::newRow("empty replacement") << "a--b--"
                                       << "--"
                                       << ""
                                       << "ab";
    QTest::newRow("not found") << "abc"
                               << "d"
                               << "z"
                               << "abc";
}

void tst_U_BlocosSQL::substituiTodos()
{
    QFETCH(QString, texto);
    QFETCH(QString, procura);
    QFETCH(QString, troca);
    QFETCH(QString, expected);
    QCOMPARE(SubstituiTodos(texto, procura, troca), expected);
}

void tst_U_BlocosSQL::alterna_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<bool>("ligar");
    QTest::addColumn<QString>("expected");

    QTest::newRow("off") << "SELECT 1 FROM T WHERE 1=1 /*C1(I)*/ AND A = :A /*C1(F)*/ ORDER BY 1" << QStringList{"C1"}
                         << false << "SELECT 1 FROM T WHERE 1=1 /*C1(R) AND A = ::A C1(R)*/ ORDER BY 1";
    QTest::newRow("on") << "WHERE 1=1 /*C1(R) AND A = ::A C1(R)*/" << QStringList{"C1"} << true
                        << "WHERE 1=1 /*C1(I)*/ AND A = :A /*C1(F)*/";
    QTest::newRow("already on") << "WHERE /*C1(I)*/ A = :A /*C1(F)*/" << QStringList{"C1"} << true
                                << "WHERE /*C1(I)*/ A = :A /*C1(F)*/";
    // A block that is already off has no (I) marker to find, so its ::A must not be doubled again
    // to ::::A.
    QTest::newRow("already off") << "WHERE /*C1(R) A = ::A C1(R)*/" << QStringList{"C1"} << false
                                 << "WHERE /*C1(R) A = ::A C1(R)*/";
    // Both X blocks change, while the Y block between them keeps its markers and its single colon.
    QTest::newRow("two blocks of one name")
        << "/*X(I)*/ A = :A /*X(F)*/ AND /*Y(I)*/ B = :B /*Y(F)*/ AND /*X(I)*/ C = :C /*X(F)*/" << QStringList{"X"}
        << false << "/*X(R) A = ::A X(R)*/ AND /*Y(I)*/ B = :B /*Y(F)*/ AND /*X(R) C = ::C X(R)*/";
    // The second block is already live, so switching the list on changes the first one and leaves
    // the other alone.
    QTest::newRow("names in list order")
        << "/*CRITERIO-00(R) A = ::A CRITERIO-00(R)*/ /*CRITERIO-01(I)*/ B = :B /*CRITERIO-01(F)*/"
        << QStringList{"CRITERIO-00", "CRITERIO-01"} << true
        << "/*CRITERIO-00(I)*/ A = :A /*CRITERIO-00(F)*/ /*CRITERIO-01(I)*/ B = :B /*CRITERIO-01(F)*/";
    QTest::newRow("other names untouched")
        << "/*A(I)*/ x = :x /*A(F)*/" << QStringList{"B"} << false << "/*A(I)*/ x = :x /*A(F)*/";
    QTest::newRow("colons outside the block kept") << "a = :p /*N(I)*/ b = :q /*N(F)*/ c = :r" << QStringList{"N"}
                                                   << false << "a = :p /*N(R) b = ::q N(R)*/ c = :r";
    // An end marker before the first start marker must not loop: the stray end is skipped, the real
    // block after it is switched.
    QTest::newRow("end before start") << "/*N(F)*/ a /*N(I)*/ b = :b /*N(F)*/" << QStringList{"N"} << false
                                      << "/*N(F)*/ a /*N(R) b = ::b N(R)*/";
    // Without an end marker the extent of the block is unknown, so neither the marker nor the
    // colon may change.
    QTest::newRow("start without end") << "/*N(I)*/ b = :b" << QStringList{"N"} << false << "/*N(I)*/ b = :b";
    // The same wrong order in the other direction: the end marker comes before the start, so
    // nothing is switched and ::b keeps both colons.
    QTest::newRow("only an end marker, on")
        << "b = ::b N(R)*/ /*N(R)" << QStringList{"N"} << true << "b = ::b N(R)*/ /*N(R)";
}

void tst_U_BlocosSQL::alterna()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, nomes);
    QFETCH(bool, ligar);
    QFETCH(QString, expected);
    QCOMPARE(AlternaBlocosTexto(sql, nomes, ligar), expected);
}

void tst_U_BlocosSQL::roundTrip()
{
    // A literal "::" in live text (a cast, a package label) comes back exactly.
    const QString live = QStringLiteral("SELECT X::INTEGER FROM T\nWHERE 1=1\n/*B(I)*/\nAND Y::TEXT = :Y\n/*B(F)*/\n"
                                        "/*B(I)*/ AND Z = :Z /*B(F)*/");
    const QString off = AlternaBlocosTexto(live, {QStringLiteral("B")}, false);
    QVERIFY(!off.contains(QLatin1String("(I)")));
    // Each colon is doubled, whatever it stands for: Y::TEXT becomes Y::::TEXT and :Y becomes ::Y.
    // Halving them restores both exactly, whereas doubling just the parameters would leave the
    // cast ambiguous.
    QVERIFY(off.contains(QLatin1String("Y::::TEXT = ::Y")));
    QCOMPARE(AlternaBlocosTexto(off, {QStringLiteral("B")}, true), live);
    // Switching off twice must equal switching off once; a second doubling would not be undone by
    // the single switch on.
    QCOMPARE(AlternaBlocosTexto(AlternaBlocosTexto(off, {QStringLiteral("B")}, false), {QStringLiteral("B")}, true),
             live);
}

QTEST_GUILESS_MAIN(tst_U_BlocosSQL)
#include "tst_U_BlocosSQL.moc"
