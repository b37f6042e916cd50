// The records of a queued e-mail.
#include "module/notify/U_NotifyTipos.h"

namespace {

// An entity id given as a number or as its text ("12", "12.0") means the same entity.
bool mesmaEntidade(const QVariant &a, const QVariant &b)
{
    bool okA = false;
    bool okB = false;
    const double na = a.toString().trimmed().toDouble(&okA);
    const double nb = b.toString().trimmed().toDouble(&okB);
    if (okA && okB)
        return na == nb;
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

TTag *TEntidade::tag(const QString &variavel)
{
    for (TTag &t : ListaTags) {
        if (t.variavel.toString().compare(variavel, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

bool TAnexo::pertenceA(const QVariant &entidade) const
{
    const QString dono = idEntidade.toString().trimmed();
    if (idEntidade.isNull() || dono.isEmpty() || mesmaEntidade(idEntidade, 0))
        return true;
    return mesmaEntidade(idEntidade, entidade);
}

TNotificacoes::TNotificacoes() : m_propria(std::make_unique<TEntidade>())
{
    Entidade = m_propria.get();
}

TNotificacoes::~TNotificacoes() = default;
