// The invoice list (its filters, grid and commands come with the invoicing work; this is the window shell).
#include "module/invoicing/U_Fatura_CTe.h"

#include "module/dbroutines/U_Consultas.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TF_Fatura_CTe *F_Fatura_CTe = nullptr;

TF_Fatura_CTe::TF_Fatura_CTe(QWidget *owner) : QWidget(owner, Qt::Window), m_info(new QLabel(this))
{
    setObjectName(QStringLiteral("F_Fatura_CTe"));
    resize(1000, 640);
    auto *layout = new QVBoxLayout(this);
    m_info->setObjectName(QStringLiteral("lblEmpresa"));
    m_info->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_info);
    retranslate();
}

void TF_Fatura_CTe::retranslate()
{
    setWindowTitle(tr("Fatura CTe"));
    m_info->setText(tr("Empresa: %1").arg(NomeEmpresa(EmpresaAtual().toDouble())));
}

void TF_Fatura_CTe::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}
