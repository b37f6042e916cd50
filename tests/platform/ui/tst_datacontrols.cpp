// The data-aware controls over a query: they follow the current record, put the dataset into edit when
// typed into, write on leaving or posting, refuse impossible dates, and the lookup combo writes the key.
#include "platform/errors.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/tabwidget.h"
#include "tests/platform/ui/datafixture.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screenshot.h"

#include <QFormLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace korva;
using namespace korva::ui;
using korva::db::DataSetState;

namespace {

// A shown window with a control under test and a plain edit to move the focus to.
struct Form
{
    // Members are destroyed in reverse order: the window goes first with the controls it owns,
    // then the source, the query and the data. A control can thus still reach its source and query
    // while it is being destroyed, so keep this order.
    test::InvoiceData data;
    std::unique_ptr<db::Query> query;
    DataSource source;
    QWidget window;
    // Owned by the window, like every control added to the form.
    QLineEdit *other;

    Form()
    {
        // Invoice 1 belongs to company 1 and is active, invoice 2 to company 3 and is not, so a
        // step to the next record changes what each kind of control shows.
        data.addInvoice(1, 1, QStringLiteral("05/03/2024"), 1234.5, 10, QStringLiteral("A"), QStringLiteral("S"));
        data.addInvoice(2, 3, QStringLiteral("06/03/2024"), 99.99, 0.5, QStringLiteral("F"), QStringLiteral("N"));
        query = data.invoices();
        query->open();
        // The comma and point of the pattern stand for the grouping and decimal separators, which
        // the locale supplies: in Brazilian Portuguese 1234.5 shows as 1.234,50.
        query->fieldByName(QStringLiteral("VALOR")).displayFormat = QStringLiteral("##,###,##0.00");
        source.setDataSet(query.get());
        // A layout created with a parent installs itself on it, which is how add() finds it again
        // through window.layout().
        new QFormLayout(&window);
        other = new QLineEdit(&window);
        add(QStringLiteral("Outro"), other);
    }
    // addRow makes the window the widget's parent, so a control created with new is deleted with
    // the form and must not be deleted by the test. The pointer comes back with its own type for
    // further setup.
    template <typename W> W *add(const QString &label, W *w)
    {
        static_cast<QFormLayout *>(window.layout())->addRow(label, w);
        return w;
    }
    // A control of type W bound to the invoice's field, in a row of the form.
    template <typename W> W *bound(const QString &label, const char *field, W *w = new W)
    {
        // The control is bound before it joins the form, so it already has its record when the
        // window is shown.
        w->setDataSource(&source);
        w->setDataField(QLatin1String(field));
        return add(label, w);
    }
    void show()
    {
        // Keyboard focus needs an active window. Without the wait, hasFocus() could be false and
        // the controls would not see the focus changes that make them write.
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Reads the field and not the control, so a test can tell what is stored from what is only
    // typed.
    QVariant value(const char *name) { return query->fieldByName(QLatin1String(name)).value(); }
};

} // namespace

// Each test that needs records builds its own Form, so edits and cursor moves do not carry over;
// only the locale and the font set in initTestCase are shared. A test binds its controls, shows
// the window, drives them with keys, clicks or focus changes, and then compares two things: what
// the control displays and what the field holds. While a user types the two differ, and when they
// meet again is what these tests pin down.
class TestDataControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editFollowsRecordAndWritesOnLeave();
    void editWritesOnPost();
    void editRefusesBadNumberAndKeepsFocus();
    void editIsReadOnlyWhereFieldIs();
    void dateEdit_data();
    void dateEdit();
    void dateEditRefusesOnLeave();
    void checkBoxWritesItsValues();
    void lookupComboWritesKey();
    void memoWritesOnLeave();
    void disabledSourceEmptiesControls();
    void tabBarMarksFocus();
    void screenshot();
};

void TestDataControls::initTestCase()
{
    // The expected texts, such as 1.234,50, are in Brazilian notation. The default reaches only
    // QLocale objects made after this call, so it comes before the first form.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
}

// Takes one amount through its stages: stored 99.99, typed 2500,75, written to the field on
// leaving, and back to 99.99 on cancel.
void TestDataControls::editFollowsRecordAndWritesOnLeave()
{
    Form f;
    auto *num = f.bound<DBEdit>(QStringLiteral("Fatura"), "NUMERO_FATURA");
    auto *valor = f.bound<DBEdit>(QStringLiteral("Valor"), "VALOR");
    f.show();
    QCOMPARE(num->text(), QStringLiteral("000001/24"));
    QCOMPARE(valor->text(), QStringLiteral("1.234,50"));
    f.query->next();
    QCOMPARE(num->text(), QStringLiteral("000002/24"));
    // focused, a number shows its plain text; typed text stays in the box until it is left
    valor->setFocus();
    QCOMPARE(valor->text(), QStringLiteral("99,99"));
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("2500,75"));
    // The first key puts the dataset into edit, but the field keeps its old value until the box
    // writes its text.
    QCOMPARE(f.query->state(), DataSetState::Edit);
    QCOMPARE(f.value("VALOR").toDouble(), 99.99);
    // another field changing does not wipe what is being typed
    f.query->fieldByName(QStringLiteral("SITUACAO")).setAsString(QStringLiteral("A"));
    QCOMPARE(valor->text(), QStringLiteral("2500,75"));
    // Losing the focus writes the typed text to the field and brings the grouped display back; the
    // record is still in edit.
    f.other->setFocus();
    QCOMPARE(f.value("VALOR").toDouble(), 2500.75);
    QCOMPARE(valor->text(), QStringLiteral("2.500,75"));
    // cancel brings the stored text back
    f.query->cancel();
    // The 2500.75 was already in the field, so cancel has to restore the record and the control
    // has to read it again.
    QCOMPARE(valor->text(), QStringLiteral("99,99"));
}

void TestDataControls::editWritesOnPost()
{
    Form f;
    auto *num = f.bound<DBEdit>(QStringLiteral("Fatura"), "NUMERO_FATURA");
    f.show();
    num->setFocus();
    num->selectAll();
    QTest::keyClicks(num, QStringLiteral("000777/24"));
    // The box still has the focus and has not written yet. Posting through the source must collect
    // its text first, or the record would be posted with the old number.
    f.source.post();
    QCOMPARE(f.query->state(), DataSetState::Browse);
    QCOMPARE(f.value("NUMERO_FATURA").toString(), QStringLiteral("000777/24"));
    // Posting ends the edit, but with cached updates the change is still waiting in the query.
    QVERIFY(f.query->updatesPending());
}

void TestDataControls::editRefusesBadNumberAndKeepsFocus()
{
    // Records the messages the controls raise, so it has to exist before the focus moves.
    test::MessageRecorder messages;
    Form f;
    auto *valor = f.bound<DBEdit>(QStringLiteral("Valor"), "VALOR");
    f.show();
    valor->setFocus();
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("1a,2,3"));  // the letter never gets in
    QCOMPARE(valor->text(), QStringLiteral("1,2,3"));
    // Two commas pass the key filter, since each is a legal character by itself. Only the
    // conversion on leaving finds that the text is no number.
    f.other->setFocus();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("'1,2,3' não é um número válido")});
    // The focus comes back to the box so that the entry can be corrected, and the field keeps its
    // stored amount.
    QVERIFY(valor->hasFocus());
    QCOMPARE(f.value("VALOR").toDouble(), 1234.5);
}

void TestDataControls::editIsReadOnlyWhereFieldIs()
{
    Form f;
    auto *num = f.bound<DBEdit>(QStringLiteral("Fatura"), "NUMERO_FATURA");
    // The qualified name asks for the line edit's own flag, the one that stops typing.
    QVERIFY(!num->QLineEdit::isReadOnly());
    f.query->fieldByName(QStringLiteral("NUMERO_FATURA")).readOnly = true;
    f.query->close();
    f.query->open(); // fields keep their settings across a reopen
    QVERIFY(num->QLineEdit::isReadOnly());
    f.query->close();
    // With the query closed there is no record to change, so the box is locked and empty whatever
    // the field's setting.
    QVERIFY(num->QLineEdit::isReadOnly());
    QCOMPARE(num->text(), QString());
}

void TestDataControls::dateEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<QString>("error");
    // Only digits are typed and the box supplies the slashes: 15042024 becomes 15/04/2024.
    QTest::newRow("date") << "15042024" << QDate(2024, 4, 15) << "";
    QTest::newRow("leap day") << "29022024" << QDate(2024, 2, 29) << "";
    // Nothing typed after the delete is a valid entry and stores null, so no error is expected.
    QTest::newRow("blank is null") << "" << QDate() << "";
    QTest::newRow("no such day") << "31022024" << QDate() << "'31/02/2024' não é uma data válida";
    QTest::newRow("not a leap year") << "29022023" << QDate() << "'29/02/2023' não é uma data válida";
    QTest::newRow("month 13") << "01132024" << QDate() << "'01/13/2024' não é uma data válida";
    // The missing year stays as four blanks, and the message quotes the text with them.
    QTest::newRow("half typed") << "1203" << QDate() << "'12/03/    ' não é uma data válida";
}

void TestDataControls::dateEdit()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    QFETCH(QString, error);
    Form f;
    auto *date = f.bound<DBDateEdit>(QStringLiteral("Emissão"), "DATA_EMISSAO");
    f.show();
    QCOMPARE(date->displayText(), QStringLiteral("05/03/2024"));
    date->setFocus();
    date->selectAll();
    // Clears the old date. In the blank row this key is the only input, so it alone must put the
    // dataset into edit.
    QTest::keyClick(date, Qt::Key_Delete);
    QTest::keyClicks(date, typed);
    QCOMPARE(f.query->state(), DataSetState::Edit);
    QString raised;
    try {
        // The date box has not been left, so its text is checked during the post, and a refusal
        // arrives here as an exception. In the valid rows raised stays empty and equals the empty
        // error.
        f.source.post();
    } catch (const Error &e) {
        raised = e.message();
    }
    QCOMPARE(raised, error);
    if (error.isEmpty()) {
        QCOMPARE(f.query->state(), DataSetState::Browse);
        QCOMPARE(f.value("DATA_EMISSAO").toDateTime().date(), stored);
        // Compared on its own because the date taken from a null value and an invalid date look
        // alike in the line above.
        QCOMPARE(f.value("DATA_EMISSAO").isNull(), stored.isNull());
    } else {
        // A refused post leaves the record in edit with its first date, so nothing of the bad
        // entry reaches the field.
        QCOMPARE(f.query->state(), DataSetState::Edit);
        QCOMPARE(f.value("DATA_EMISSAO").toDateTime().date(), QDate(2024, 3, 5));
    }
}

// The same check as on posting, but reached by leaving the box: the refusal is shown as a message,
// not thrown to the test, and the focus returns.
void TestDataControls::dateEditRefusesOnLeave()
{
    test::MessageRecorder messages;
    Form f;
    auto *date = f.bound<DBDateEdit>(QStringLiteral("Emissão"), "DATA_EMISSAO");
    f.show();
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("30022024"));
    f.other->setFocus();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("'30/02/2024' não é uma data válida")});
    QVERIFY(date->hasFocus());
    // the unbound edit reads its date the same way
    DateEdit plain;
    plain.setText(QStringLiteral("01/01/2025"));
    QCOMPARE(plain.date(), QDate(2025, 1, 1));
    // An invalid QDate empties the box, and an empty box reads back as an invalid QDate.
    plain.setDate(QDate());
    QVERIFY(plain.isBlank());
    QCOMPARE(plain.date(), QDate());
}

void TestDataControls::checkBoxWritesItsValues()
{
    Form f;
    auto *ativo = f.add(QString(), new DBCheckBox(QStringLiteral("Ativo")));
    // The two values are set before the source and field, so the first record shown is already
    // compared with S and N.
    ativo->setValueChecked(QStringLiteral("S"));
    ativo->setValueUnchecked(QStringLiteral("N"));
    ativo->setDataSource(&f.source);
    ativo->setDataField(QStringLiteral("ATIVO"));
    auto *sel = f.add(QString(), new DBCheckBox(QStringLiteral("Selecionada")));
    sel->setValueChecked(QStringLiteral("1"));
    sel->setValueUnchecked(QStringLiteral("0"));
    sel->setDataSource(&f.source);
    sel->setDataField(QStringLiteral("SEL"));
    f.show();
    QVERIFY(ativo->isChecked());
    QVERIFY(!sel->isChecked());
    f.query->next();
    QVERIFY(!ativo->isChecked());
    // The form can make the box wider than its caption, so the click goes near the left edge,
    // where the indicator is, and not to the middle.
    QTest::mouseClick(ativo, Qt::LeftButton, {}, QPoint(8, ativo->height() / 2));
    QCOMPARE(f.query->state(), DataSetState::Edit);
    QCOMPARE(f.value("ATIVO").toString(), QStringLiteral("S"));
    QTest::mouseClick(sel, Qt::LeftButton, {}, QPoint(8, sel->height() / 2));
    QCOMPARE(f.value("SEL").toDouble(), 1.0); // a number field takes "1" as the number 1
    // Writing SEL happens in the same edit and must not undo the change to ATIVO.
    QVERIFY(ativo->isChecked());
    // One cancel takes back both clicks, as they belong to the same record.
    f.query->cancel();
    QVERIFY(!ativo->isChecked());
    QVERIFY(!sel->isChecked());
    // a value that is neither shows unchecked; a read-only box refuses the click
    f.query->edit();
    f.query->fieldByName(QStringLiteral("ATIVO")).setAsString(QStringLiteral("X"));
    QVERIFY(!ativo->isChecked());
    f.query->cancel();
    ativo->setReadOnly(true);
    QTest::mouseClick(ativo, Qt::LeftButton, {}, QPoint(8, ativo->height() / 2));
    QVERIFY(!ativo->isChecked());
    // The refused click must not even put the dataset into edit.
    QCOMPARE(f.query->state(), DataSetState::Browse);
}

// Two datasets take part: the companies fill the list, and the key of the chosen one is written to
// the invoice.
void TestDataControls::lookupComboWritesKey()
{
    Form f;
    auto companies = f.data.companies();
    companies->open();
    DataSource list(companies.get());
    auto *combo = f.add(QStringLiteral("Empresa"), new DBLookupCombo);
    // The list source with its key and list fields gives the choices; the data source and field
    // below name where the chosen key goes.
    combo->setListSource(&list);
    combo->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    combo->setListField(QStringLiteral("RAZAO_SOCIAL"));
    combo->setDataSource(&f.source);
    combo->setDataField(QStringLiteral("CODIGO_EMPRESA"));
    f.show();
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QStringLiteral("Transportes Serra Azul Ltda"));
    f.query->next();
    QCOMPARE(combo->currentText(), QStringLiteral("Rodoviário Campos Gerais S.A."));
    QSignalSpy chosen(combo, &DBLookupCombo::keySelected);
    // the user picks the second company
    combo->setFocus();
    // Invoice 2 has company 3, which is index 2 in the list, so one step up selects index 1,
    // company 2.
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(chosen.count(), 1);
    // The signal carries the key and not the index, which would be 1 here.
    QCOMPARE(chosen.at(0).at(0).toDouble(), 2.0);
    QCOMPARE(f.query->state(), DataSetState::Edit);
    QCOMPARE(f.value("CODIGO_EMPRESA").toDouble(), 2.0);
    QCOMPARE(companies->recNo(), 2); // the list's cursor is on the chosen company
    // an unbound box: setting the key moves the list's cursor
    DBLookupCombo unbound;
    unbound.setListSource(&list);
    unbound.setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    unbound.setListField(QStringLiteral("RAZAO_SOCIAL"));
    // No data source is set, so the key comes from the call: 3 selects the third company.
    unbound.setKeyValue(3);
    QCOMPARE(unbound.currentText(), QStringLiteral("Rodoviário Campos Gerais S.A."));
    QCOMPARE(companies->recNo(), 3);
    // A key that is not in the list is no error; the box just has nothing selected.
    unbound.setKeyValue(99);
    QCOMPARE(unbound.currentIndex(), -1);
}

void TestDataControls::memoWritesOnLeave()
{
    Form f;
    auto *memo = f.bound<DBMemo>(QStringLiteral("Observação"), "OBSERVACAO");
    f.show();
    QCOMPARE(memo->toPlainText(), QString());
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("Entrega parcial"));
    QCOMPARE(f.query->state(), DataSetState::Edit);
    // Until the box is left, the text is only in the control and the field is still null.
    QVERIFY(f.value("OBSERVACAO").isNull());
    f.other->setFocus();
    QCOMPARE(f.value("OBSERVACAO").toString(), QStringLiteral("Entrega parcial"));
}

void TestDataControls::disabledSourceEmptiesControls()
{
    Form f;
    auto *num = f.bound<DBEdit>(QStringLiteral("Fatura"), "NUMERO_FATURA");
    f.show();
    // The query stays open on its record; only the link to the controls is cut, so they show
    // nothing and accept nothing.
    f.source.setEnabled(false);
    QCOMPARE(num->text(), QString());
    QVERIFY(num->QLineEdit::isReadOnly());
    // The cursor moves while the control is cut off, and the control must not fill itself again.
    f.query->next();
    QCOMPARE(num->text(), QString());
    f.source.setEnabled(true);
    // Enabling shows the record the query is on now, invoice 2, and not the one shown before.
    QCOMPARE(num->text(), QStringLiteral("000002/24"));
}

void TestDataControls::tabBarMarksFocus()
{
    Form f;
    auto *pages = f.add(QStringLiteral("Páginas"), new TabWidget);
    pages->addTab(new QLabel(QStringLiteral("um")), QStringLiteral("Documentos"));
    pages->addTab(new QLabel(QStringLiteral("dois")), QStringLiteral("Observação"));
    f.show();
    // Taken from the active colour group because the window is active when the bar is drawn. The
    // count needs an exact match, so a blended shade would not be counted.
    const QRgb mark = pages->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const auto markPixels = [&] {
        const QImage image = pages->tabBar()->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == mark;
        return n;
    };
    f.other->setFocus();
    // The bar is drawn only after the focus has really moved, or both images could show the same
    // state.
    QTRY_VERIFY(f.other->hasFocus());
    // A baseline, since the style may use the colour in the bar without any focus; only the
    // difference counts.
    const int unfocused = markPixels();
    pages->tabBar()->setFocus();
    QTRY_VERIFY(pages->tabBar()->hasFocus());
    const int focused = markPixels();
    // A frame around the tab's caption: at least its perimeter, in the selection colour itself.
    const QRect tab = pages->tabBar()->tabRect(0);
    // For a tab 80 pixels wide and 24 high, the bar with focus must have at least 104 more
    // matching pixels.
    QVERIFY2(focused - unfocused >= tab.width() + tab.height(), qPrintable(QString("%1 -> %2").arg(unfocused).arg(focused)));
}

void TestDataControls::screenshot()
{
    Form f;
    f.window.setWindowTitle(QStringLiteral("Fatura CT-e Detalhe"));
    // removeRow also deletes the widgets of the row, so f.other must not be used after this.
    static_cast<QFormLayout *>(f.window.layout())->removeRow(0); // the focus helper is not part of the form
    auto companies = f.data.companies();
    companies->open();
    DataSource list(companies.get());
    f.bound<DBEdit>(QStringLiteral("Número Fatura"), "NUMERO_FATURA");
    auto *combo = f.add(QStringLiteral("Empresa"), new DBLookupCombo);
    combo->setListSource(&list);
    combo->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    combo->setListField(QStringLiteral("RAZAO_SOCIAL"));
    combo->setDataSource(&f.source);
    combo->setDataField(QStringLiteral("CODIGO_EMPRESA"));
    auto *date = f.bound<DBDateEdit>(QStringLiteral("Data Emissão"), "DATA_EMISSAO");
    date->setMaximumWidth(90);
    auto *valor = f.bound<DBEdit>(QStringLiteral("Valor"), "VALOR");
    valor->setAlignment(Qt::AlignRight);
    valor->setMaximumWidth(120);
    auto *check = f.add(QString(), new DBCheckBox(QStringLiteral("Considera Quebra de Peso")));
    check->setValueChecked(QStringLiteral("S"));
    check->setValueUnchecked(QStringLiteral("N"));
    check->setDataSource(&f.source);
    check->setDataField(QStringLiteral("ATIVO"));
    auto *memo = f.bound<DBMemo>(QStringLiteral("Observação"), "OBSERVACAO");
    memo->setMaximumHeight(70);
    // The text goes in through the field, which can only be changed while the record is in edit;
    // the bound memo takes it over from there.
    f.query->edit();
    f.query->fieldByName(QStringLiteral("OBSERVACAO"))
        .setAsString(QStringLiteral("Cobrança mensal, vencimento todo dia 10."));
    f.query->post();
    // The layout's minimum height wins over 0, so the window is only as tall as its rows need.
    f.window.resize(420, 0);
    const QString path = test::saveScreenshot(&f.window, QStringLiteral("DBControls"));
    QVERIFY(!path.isEmpty());
    // The combo must still show company 1, the key of the first invoice, after the edit and post
    // of another field.
    QCOMPARE(combo->currentText(), QStringLiteral("Transportes Serra Azul Ltda"));
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestDataControls)
#include "tst_datacontrols.moc"
