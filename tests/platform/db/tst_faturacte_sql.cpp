// faturacte sql, run as a user would.
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks the command from outside: the built program runs as a child process and is judged by its
// exit code, its two output streams and the files it leaves behind. initTestCase makes one demo
// database in dir, so it has to succeed before the slots that read demo.db. Most slots go through
// run(); badSettingsRefused starts its own process because it changes the environment.
class TstFaturacteSql : public QObject
{
    Q_OBJECT
    QString exe = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    // Shared by the whole run and removed with the test object. Slots that create tables or change
    // permissions work on a copy of demo.db, so the order of the slots does not matter to it.
    QTemporaryDir dir;

    // Returns the exit code, or -1 when the program crashed. No test expects -1, so a crash cannot
    // pass for an orderly refusal with exit code 1.
    int run(const QStringList &args, QString *out, QString *err = nullptr, const QStringList &wrapper = {})
    {
        QProcess p;
        // A wrapper is a command that starts the program in its place: its first item is what gets
        // launched, its other items come next, then the path of faturacte and its arguments. With
        // setpriv this gives "setpriv --reuid=65534 ... faturacte sql ...".
        if (wrapper.isEmpty())
            p.start(exe, args);
        else
            p.start(wrapper.first(), wrapper.mid(1) + QStringList{exe} + args);
        p.waitForFinished(60000);
        *out = QString::fromUtf8(p.readAllStandardOutput());
        // Callers that pass no err do not look at stderr; what the program wrote there is dropped
        // with the process object.
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        QString out;
        // A failed check in initTestCase makes QtTest skip the remaining slots, so none of them
        // runs against a half-made demo.db.
        QCOMPARE(run({"init-db", "--demo", dir.filePath("demo.db")}, &out), 0);
    }

    void printsRowsAsTabSeparatedText()
    {
        const QString db = dir.filePath("t.db");
        QString out, err;
        // The create and insert below go to this copy; demo.db keeps the content the other slots
        // read.
        QVERIFY(QFile::copy(dir.filePath("demo.db"), db));
        QCOMPARE(run({"sql", "--db", db, "create table korva.t (n number, d date, s varchar2(10))"}, &out), 0);
        QCOMPARE(out, QString());
        // Each call is a process of its own, so the select further down sees this row only if this
        // process committed it before it ended.
        QCOMPARE(run({"sql", "--db", db,
                      "insert into korva.t values (2.35, to_date('05/01/2025 10:20:30','DD/MM/YYYY HH24:MI:SS'), '')"},
                     &out),
                 0);
        // Covers the cell formats in one row: a decimal, a date with its time, an empty cell (two
        // tabs in a row) and a computed column, 2.35 * 2 = 4.7, headed by its alias in upper case.
        QCOMPARE(run({"sql", "--db", db, "select n, d, s, n * 2 dobro from korva.t"}, &out), 0);
        QCOMPARE(out, QStringLiteral("N\tD\tS\tDOBRO\n2.35\t05/01/2025 10:20:30\t\t4.7\n"));
        // With no row to print the column names still come out, so an empty result differs from no
        // output at all.
        QCOMPARE(run({"sql", "--db", db, "select n from korva.t where 1 = 0"}, &out), 0);
        QCOMPARE(out, QStringLiteral("N\n"));
    }

    // Each statement gives its value (the one row's one cell) with exit code 0, or exit code 1 and one line on stderr.
    void statements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");  // the cell, or the line on stderr
        const QString e = QStringLiteral("faturacte sql: ");
        QTest::newRow("concat open paren") << "select 'a' || ( from dual" << 1 << e + "ORA-00907: missing right parenthesis";
        QTest::newRow("concat unclosed subquery") << "select 'a' || (select 'b' from dual from dual" << 1
                                                  << e + "ORA-00907: missing right parenthesis";
        QTest::newRow("concat after close paren") << "select ) || 'a' from dual" << 1
                                                  << e + "ORA-00933: SQL command not properly ended (unmatched ')')";
        // The minus belongs to the number and is applied before ||, giving -1 and then "-1x".
        QTest::newRow("concat unary minus") << "select -1 || 'x' from dual" << 0 << "-1x";
        // 8000 levels against a limit of 100: the nesting has to be refused while it is being
        // counted. A parser that recursed to the bottom could exhaust its stack, and the crash
        // would show as -1 instead of 1.
        QTest::newRow("concat nested 8000 deep")
            << "select " + QString("('a'||").repeated(8000) + "'b'" + QString(")").repeated(8000) + " from dual" << 1
            << e + "Unsupported SQL construct: parentheses nested more than 100 deep";
        QTest::newRow("two statements") << "select 1 from dual; select 2 from dual" << 1
                                        << e + "ORA-00933: SQL command not properly ended (one statement at a time; "
                                               "several need a BEGIN ... END; block)";
        QTest::newRow("unterminated comment") << "select 1 from dual /* x" << 1 << e + "ORA-01742: comment not properly terminated";
        QTest::newRow("unbound parameter") << "select :x from dual" << 1
                                           << e + "ORA-01008: not all variables bound (:x; this command binds no values)";
        QTest::newRow("null alone") << "null" << 1 << e + "ORA-00900: invalid SQL statement";
        QTest::newRow("comment alone") << "-- c" << 1 << e + "ORA-00900: invalid SQL statement";
        // Shared by the rows whose date argument lies outside the calendar, whether it is infinite
        // or just very far away.
        const QString badYear = e + "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";
        QTest::newRow("to_char FM") << "select to_char(0,'FM') from dual" << 1 << e + "ORA-01481: invalid number format model";
        QTest::newRow("to_char point") << "select to_char(0.4,'.') from dual" << 1 << e + "ORA-01481: invalid number format model";
        // 1e999 is beyond the largest double (about 1.8e308) and turns into infinity. The month
        // and day names are picked from a table by number, so such a value has to be refused
        // before a name is looked up.
        QTest::newRow("to_char infinite MON") << "select to_char(1e999,'MON') from dual" << 1 << badYear;
        QTest::newRow("to_char infinite DAY") << "select to_char(1e999,'DAY') from dual" << 1 << badYear;
        QTest::newRow("to_char infinite DY") << "select to_char(1e999,'DY') from dual" << 1 << badYear;
        QTest::newRow("add_months far") << "select add_months(sysdate,1e10) from dual" << 1 << badYear;
        // 2026 is not a leap year, so its last day is number 365, and the last digit of the year
        // is 6.
        const QString lastDay = QStringLiteral("to_date('31/12/2026','dd/mm/yyyy')");
        QTest::newRow("to_char DDD") << QString("select to_char(%1,'DDD') from dual").arg(lastDay) << 0 << "365";
        QTest::newRow("to_char Y") << QString("select to_char(%1,'Y') from dual").arg(lastDay) << 0 << "6";
        QTest::newRow("lpad empty pad") << "select lpad('a',5,'') from dual" << 0 << "";
        QTest::newRow("rpad empty pad") << "select rpad('a',5,'') from dual" << 0 << "";
        // 3e9 does not fit a signed 32-bit integer (2147483647 at most). The length has to be
        // capped at 4000 before it is narrowed, or it could wrap to a negative one.
        QTest::newRow("lpad 3e9") << "select length(lpad('x',3e9)) from dual" << 0 << "4000";
        // A start of -1 searches backwards from the last character. 'aaa' holds three matches, so
        // the fourth is not found and the result is 0.
        QTest::newRow("instr backwards") << "select instr('aaa','a',-1,4) from dual" << 0 << "0";
        QTest::newRow("round far places") << "select round(1,1e300) from dual" << 0 << "1";
        // Scaling 1e308 by 10^5 to cut the decimals would overflow to infinity; the value has to
        // come back as it went in.
        QTest::newRow("trunc far places") << "select trunc(1e308,5) from dual" << 0 << "1e+308";
        QTest::newRow("to_number grouped") << "select to_number('1.234,56') from dual" << 1 << e + "ORA-01722: invalid number";
    }

    void statements()
    {
        QFETCH(QString, sql);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QString out, err;
        // Runs on demo.db itself, without a copy: the statements in the table either read or fail,
        // so no row affects the next.
        QCOMPARE(run({"sql", "--db", dir.filePath("demo.db"), sql}, &out, &err), exitCode);
        if (exitCode == 0) {
            QCOMPARE(err, QString());
            // "COL\ncell\n" splits into "COL", "cell" and an empty last part. A second row, or a
            // missing final newline, changes the count of three.
            const QStringList lines = out.split('\n');
            QCOMPARE(lines.size(), 3);  // the column name, the row, and the end of the last line
            QCOMPARE(lines.at(1), expected);
        } else {
            // A failing statement must leave stdout empty, column names included, so a script
            // reading it never takes an error for a result.
            QCOMPARE(out, QString());
            QCOMPARE(err, expected + '\n');
        }
    }

    // A file that is not an ERP database is refused before anything is written to it.
    void foreignFileRefusedUnchanged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        // SQLite accepts a file of zero bytes as a new, empty database, so this refusal has to
        // come from the program's own check.
        QTest::newRow("empty file") << "empty" << "is not an ERP database";
        QTest::newRow("another program's database") << "other" << "is not an ERP database";
        // Here SQLite itself rejects the file, and its own wording is expected in the message.
        QTest::newRow("text file") << "text" << "file is not a database";
    }

    void foreignFileRefusedUnchanged()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        // A folder for this row alone, so that the listing at the end shows just what the program
        // left there.
        QTemporaryDir folder;
        const QString db = folder.filePath("f.db");
        if (kind == "other") {
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open(db.toUtf8().constData(), &h), SQLITE_OK);
            QCOMPARE(sqlite3_exec(h, "create table notes (t text); insert into notes values ('x')", nullptr, nullptr,
                                  nullptr),
                     SQLITE_OK);
            // Closed before the bytes are read below, so that the snapshot is the finished file
            // and no lock of this process is in the way.
            sqlite3_close(h);
        } else {
            QFile f(db);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kind == "text" ? "plain text, long enough to be more than a header of a database file" : "");
        }
        QFile before(db);
        QVERIFY(before.open(QIODevice::ReadOnly));
        // The whole content is kept, because a change in the header alone, such as a new journal
        // mode, already counts as a write.
        const QByteArray original = before.readAll();
        before.close();
        QString out, err;
        QCOMPARE(run({"sql", "--db", db, "select 1 from dual"}, &out, &err), 1);
        QVERIFY2(err.startsWith("faturacte sql: ") && err.contains(error), qPrintable(err));
        QCOMPARE(err.count('\n'), 1);
        QFile after(db);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY(after.readAll() == original);
        // A journal, -wal or -shm file left beside the database would appear here as a second
        // name.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"f.db"});
    }

    // A server name is refused without its password ever reaching the output: one written into the name, or
    // one libpq found (the connection fails on a socket folder that does not exist).
    void serverNameKeepsPasswordOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("user:password@") << "postgresql://korva:segredo@/korva?host=/nonexistent"
                                        << "postgresql://korva@/korva?host=/nonexistent: a password does not go in the database name";
        QTest::newRow("password= in the query") << "postgres:///korva?host=/nonexistent&password=segredo"
                                                << "a password does not go in the database name";
        // With no password in the name the command goes on to connect, and the failure may repeat
        // the name in full.
        QTest::newRow("no password, no server") << "postgresql://korva@/korva?host=/nonexistent"
                                                << "Cannot connect to database postgresql://korva@/korva?host=/nonexistent";
    }
    void serverNameKeepsPasswordOut()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        QString out, err;
        QCOMPARE(run({"sql", "--db", name, "select 1 from dual"}, &out, &err), 1);
        QVERIFY2(err.startsWith("faturacte sql: ") && err.contains(error), qPrintable(err));
        // "segredo" is the password in the first two rows. It is searched for in the whole of
        // stderr, not just in the expected part.
        QVERIFY2(!err.contains("segredo"), qPrintable(err));
        QCOMPARE(out, QString());
    }

    // A database nobody may write (a read-only folder and file) still answers a query.
    void readOnlyDatabaseAnswersSelect()
    {
        QTemporaryDir folder;
        // QTemporaryDir creates a folder open to its owner alone; the other user needs to read and
        // enter it to reach the database inside.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
        const QString sub = folder.filePath("ro");
        QVERIFY(QDir().mkdir(sub));
        const QString db = sub + "/demo.db";
        QVERIFY(QFile::copy(dir.filePath("demo.db"), db));
        const auto readOnly = QFile::ReadOwner | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(db, readOnly));
        // The folder loses its write permission last, since copying demo.db into it needs that
        // permission.
        QVERIFY(QFile::setPermissions(sub, readOnly | QFile::ExeOwner | QFile::ExeOther));
        // root writes anywhere: the refusal is only real for another user
        const QStringList wrapper = geteuid() == 0
            ? QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}
            : QStringList{};
        QString out, err;
        // Tries the program as the other user with --help, which needs no database, so a failure
        // here is about loading the program and not about the query.
        if (!wrapper.isEmpty() && run({"--help"}, &out, &err, wrapper) != 0) {
            QFile::setPermissions(sub, readOnly | QFile::WriteOwner | QFile::ExeOwner);
            // a build inside a private folder (mktemp -d): the other user cannot even load the program
            QSKIP("the build folder is not open to other users");
        }
        const int rc = run({"sql", "--db", db, "select count(*) n from korva_fis.cte"}, &out, &err, wrapper);
        // Given back before the checks, because a failed check leaves the slot at once and
        // QTemporaryDir could not then delete the files in a read-only folder.
        QFile::setPermissions(sub, readOnly | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(rc == 0, qPrintable(err));
        // The alias n is printed as N, and the count has to be above zero: an answer of 0 would
        // not show that the table was really read.
        QVERIFY2(out.startsWith("N\n") && out.split('\n').at(1).toInt() > 0, qPrintable(out));
        QCOMPARE(QDir(sub).entryList(QDir::Files), QStringList{"demo.db"});
    }

    void badInputGivesOneLineAndNonZeroExit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("missing file") << QStringList{"sql", "--db", "/nonexistent/x.db", "select 1 from dual"};
        QTest::newRow("unknown option") << QStringList{"sql", "--nope", "1"};
        QTest::newRow("no db") << QStringList{"sql", "select 1 from dual"};
        QTest::newRow("sql error") << QStringList{"sql", "--db", "@DB@", "select nada from korva.naoexiste"};
    }

    // Settings that cannot be meant are refused with their name, never replaced by a default or waited on.
    void badSettingsRefused_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // The %1 is filled in by each row with its own bad value, so the message has to quote what
        // was given.
        const QString timeout = "invalid lock timeout '%1' (KORVA_DB_LOCK_TIMEOUT or [database] lock_timeout";
        QTest::newRow("lock timeout not a number") << "KORVA_DB_LOCK_TIMEOUT"
                                                   << "abc" << timeout.arg("abc");
        QTest::newRow("lock timeout negative") << "KORVA_DB_LOCK_TIMEOUT"
                                               << "-1" << timeout.arg("-1");
        // 1e300 is a valid, finite number, so it gets past the parsing and has to be stopped by
        // the range check.
        QTest::newRow("lock timeout beyond 600 s") << "KORVA_DB_LOCK_TIMEOUT"
                                                   << "1e300" << timeout.arg("1e300");
        // Opening a FIFO for reading blocks until someone opens it for writing, which nobody does
        // here. The kind of file has to be checked first, or the program hangs.
        QTest::newRow("settings file a FIFO") << "KORVA_SETTINGS"
                                              << "@FIFO@"
                                              << "is not a regular file";
    }
    void badSettingsRefused()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const QString fifo = dir.filePath("settings.fifo");
        if (value == QLatin1String("@FIFO@")) {
            // mkfifo fails on a path that already exists, so a leftover is removed first.
            QFile::remove(fifo);
            QCOMPARE(mkfifo(qPrintable(fifo), 0600), 0);
            value = fifo;
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the environment and handed to the child alone; this test's own
        // environment stays as it was.
        env.insert(variable, value);
        p.setProcessEnvironment(env);
        p.start(exe, {"sql", "--db", dir.filePath("demo.db"), "select 1 from dual"});
        // The time limit turns a program stuck on the FIFO into a failed check instead of a stuck
        // test run.
        const bool ended = p.waitForFinished(30000);
        if (!ended)
            p.kill();
        QVERIFY2(ended, "still waiting");
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(message) && err.count('\n') == 1, qPrintable(err));
    }

    void badInputGivesOneLineAndNonZeroExit()
    {
        QFETCH(QStringList, args);
        const QString db = dir.filePath("e.db");
        QFile f(db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Puts the real path in place of the marker, because the data slot holds fixed text.
        // Arguments without the marker stay as they are.
        args.replaceInStrings("@DB@", db);
        QString out, err;
        const int rc = run(args, &out, &err);
        // Above zero rules out both success and the -1 that run() gives for a crash.
        QVERIFY(rc > 0);
        // Counts the lines that name the program, so an unrelated line on stderr does not fail the
        // check.
        const QStringList lines = err.split('\n', Qt::SkipEmptyParts).filter("faturacte");
        QCOMPARE(lines.size(), 1);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstFaturacteSql)
#include "tst_faturacte_sql.moc"
