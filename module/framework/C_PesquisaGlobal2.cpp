// The second-generation lookup dialog: statement wrapping, word search, title sort and the chosen value.
#include "module/framework/C_PesquisaGlobal2.h"

#include "module/framework/C_PesquisaGlobalSql.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace korva::framework;

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

namespace {

// Operators in list order (positions 1 to 9); the Portuguese words are what Predicado understands.
const char *const kOperadores[] = {QT_TRANSLATE_NOOP("TF_PesquisaGlobal2", "Contendo"),
                                   QT_TRANSLATE_NOOP("TF_PesquisaGlobal2", "Iniciado"),
                                   QT_TRANSLATE_NOOP("TF_PesquisaGlobal2", "Finalizado"),
                                   "=",
                                   "<",
                                   "<=",
                                   ">",
                                   ">=",
                                   "<>"};

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : PesquisaGlobalBase(QStringLiteral("F_PesquisaGlobal2"), QStringLiteral("Localizar1"), parent)
{
    Localizar1 = searchItem();
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(170);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setMinimumWidth(100);
    for (const char *operador : kOperadores)
        ComboBox2->addItem(QString(), QString::fromUtf8(operador));
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));

    auto *panel = new QGridLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 2);
    panel->setVerticalSpacing(2);
    panel->addWidget(ComboBox1, 0, 0);
    panel->addWidget(ComboBox2, 0, 1);
    panel->addWidget(Word_Search, 0, 2, 1, 4);
    panel->addWidget(B_Pesquisa, 0, 6);
    panel->addWidget(RadioMaiuscula, 1, 2);
    panel->addWidget(RadioMinuscula, 1, 3);
    panel->addWidget(RadioIdentico, 1, 4);
    panel->setColumnStretch(5, 1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);

    layOut(705, 440);
    retranslate();
}

QString TF_PesquisaGlobal2::Predicado(const QString &operador, const QString &valor)
{
    return korva::framework::Predicado(operador, valor);
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    Query->close();
    Query->setSql(lookupSql(SQL));
    Query->open();

    const bool busca = Style == pgWordSearch;
    Panel1->setVisible(busca);
    Pesquisar1->setEnabled(busca);
    if (busca) {
        ComboBox1->clear();
        ComboBox1->addItems(Query->fieldNames());
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    QVariant resultado;
    if (runDialog() && ResultField >= 1 && ResultField <= Query->fieldCount())
        resultado = Query->field(ResultField - 1).value();
    Query->close();
    return resultado;
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject *)
{
    BusyCursor busy;
    SearchCase modo = SearchCase::Upper;
    if (RadioMinuscula->isChecked())
        modo = SearchCase::Lower;
    else if (RadioIdentico->isChecked())
        modo = SearchCase::AsTyped;
    const QString condicao =
        lookupSearchLine(ComboBox1->currentText(), ComboBox2->currentData().toString(), Word_Search->text(), modo);
    Query->setSql(withLookupSearch(Query->sql(), condicao));
    Query->open();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(const QString &fieldName)
{
    BusyCursor busy;
    Query->setSql(withOrderBy(Query->sql(), fieldName));
    Query->open();
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event)
{
    PesquisaGlobalBase::showEvent(event);
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::changeEvent(QEvent *event)
{
    PesquisaGlobalBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_PesquisaGlobal2::retranslate()
{
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, tr(kOperadores[i]));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
}
