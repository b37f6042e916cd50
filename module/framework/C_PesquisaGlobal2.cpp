// The second-generation lookup dialog: statement wrapping, word search, title sort and the chosen value.
#include "module/framework/C_PesquisaGlobal2.h"

#include "module/framework/C_PesquisaGlobalSql.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace korva::framework;

// Presents the caller's SQL as a searchable, sortable list and hands back one value from the
// chosen row. The statement work is left to the shared base: openLookup prepares the query,
// runWordSearch and sortByTitle change it while the dialog runs, and Open reads the result before
// closing it. The search controls live in m_busca, and the public pointers are aliases to them.
TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

namespace {

// The word operators, first in the operator list (positions 1 to 3, the comparisons follow); the
// Portuguese words are what Predicado understands.
const char *const kPalavras[] = {QT_TRANSLATE_NOOP("TF_PesquisaGlobal2", "Contendo"),
                                 QT_TRANSLATE_NOOP("TF_PesquisaGlobal2", "Iniciado"),
                                 QT_TRANSLATE_NOOP("TF_PesquisaGlobal2", "Finalizado")};

} // namespace

// addWordSearch has to run before the aliases are taken and before retranslate, which renames
// entries already in the operator list.
TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : PesquisaGlobalPanelBase(QStringLiteral("F_PesquisaGlobal2"), QStringLiteral("Localizar1"), parent)
{
    Localizar1 = searchItem();
    m_busca = addWordSearch(kPalavras);
    ComboBox1 = m_busca.fields;
    ComboBox1->setMinimumWidth(170);
    ComboBox2 = m_busca.operators;
    ComboBox2->setMinimumWidth(100);
    RadioMaiuscula = m_busca.upper;
    RadioMinuscula = m_busca.lower;
    RadioIdentico = m_busca.asTyped;
    m_busca.layout->addWidget(B_Pesquisa, 0, 6);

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
    openLookup(m_busca, SQL, {}, DefaultField, DefaultOperator, Style);

    QVariant resultado;
    // A cancelled dialog or a ResultField outside the field list returns null. The position counts
    // from 1, so ResultField 2 reads field(1).
    if (runDialog() && ResultField >= 1 && ResultField <= Query->fieldCount())
        resultado = Query->field(ResultField - 1).value();
    Query->close();
    return resultado;
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject *)
{
    BusyCursor busy;
    runWordSearch(m_busca);
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(const QString &fieldName)
{
    sortByTitle(fieldName);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event)
{
    PesquisaGlobalPanelBase::showEvent(event);
    // The search box takes the focus only when it is shown and enabled in this form; otherwise the
    // focus stays where the base left it.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::retranslate()
{
    PesquisaGlobalPanelBase::retranslate();
    // Only the first three entries are renamed, in the order of kPalavras; the comparisons after
    // them keep their text. Changing the number of words means changing this bound too.
    for (int i = 0; i < 3; ++i)
        ComboBox2->setItemText(i, tr(kPalavras[i]));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
}
