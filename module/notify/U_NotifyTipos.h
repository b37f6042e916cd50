// The records of a queued e-mail: placeholders (TTag), the recipient entity with its placeholders
// (TEntidade), attachments (TAnexo) and the notification itself (TNotificacoes). Every data field is a
// variant, so numbers, texts and "empty" all fit.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

struct TTag
{
    QVariant variavel;  // the placeholder, "<CLIENTE_CNPJ>"
    QVariant valor;     // its replacement
};

class TEntidade
{
public:
    QVariant idEntidade;
    // The entity's placeholders in the order they were added; the entity owns them.
    QList<TTag> ListaTags;

    void adicionarTag(const TTag &tag) { ListaTags.append(tag); }
    void adicionarTag(const QVariant &variavel, const QVariant &valor) { ListaTags.append({variavel, valor}); }
    // The first tag whose placeholder is `variavel` (letter case ignored); null when there is none.
    TTag *tag(const QString &variavel);
};

struct TAnexo
{
    QVariant nomeArquivo;     // file name without folder
    QVariant caminhoArquivo;  // full path
    QVariant tamanhoArquivo;  // size text
    QVariant idEntidade;      // owning entity; empty or 0: every recipient

    // Whether the attachment goes to the recipient `entidade`.
    bool pertenceA(const QVariant &entidade) const;
};

class TNotificacoes
{
public:
    TNotificacoes();
    ~TNotificacoes();
    TNotificacoes(const TNotificacoes &) = delete;
    TNotificacoes &operator=(const TNotificacoes &) = delete;

    QVariant chave;
    QVariant tabela;
    QVariant remetente;
    QVariant destinatario;  // addresses separated by ";"
    QVariant assunto;
    QVariant mensagem;
    QVariant nome;
    QVariant codigoEmpresa;
    QVariant idProcesso;
    // Attachments keyed by file name, in the order added; owned by the notification.
    QList<TAnexo> ListaAnexos;
    // The recipient: the notification's own entity, or one the caller keeps owning (usarEntidade).
    TEntidade *Entidade;

    // Points Entidade at the caller's record; the notification's own one is freed with it.
    void usarEntidade(TEntidade *entidade) { Entidade = entidade; }

private:
    std::unique_ptr<TEntidade> m_propria;
};
