// TF_RetornoBancario: the finance area's return window. The clerk chooses a bank's return file and sees what
// applying it would do (each title record with its matched title, outcome and description, from a dry run
// that changes nothing); "Processar" applies it and shows the import's report, which prints and exports
// through the framework's listing. The import is korva::collection's, the same code the command line runs.
#pragma once

#include "module/framework/C_Form5.h"
#include "platform/collection/returnimport.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace korva::db {
class Database;
class Query;
} // namespace korva::db

class TF_RetornoBancario : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_RetornoBancario(korva::db::Database &db, QWidget *parent = nullptr);
    ~TF_RetornoBancario() override;

    QToolButton *B_Arquivo = nullptr;
    QToolButton *B_Processar = nullptr;
    QToolButton *B_Imprime = nullptr;
    QLineEdit *edtArquivo = nullptr;
    QTableWidget *grdRegistros = nullptr;
    QLabel *lblResumo = nullptr;

    // Reads the file and shows what applying it would do. False when the file was refused (the reason shown).
    bool AbreArquivo(const QString &path);
    const korva::collection::ReturnReport &relatorio() const { return m_relatorio; }
    bool processado() const { return m_processado; }

    virtual void B_ArquivoClick(QObject *Sender);
    virtual void B_ProcessarClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);

    // The stored records of import `id`, as the report lists and exports them.
    static void abreRelatorio(korva::db::Query &q, qint64 id);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void mostra();

    korva::db::Database &m_db;
    QByteArray m_bytes;
    korva::collection::ReturnReport m_relatorio;
    bool m_processado = false;
};
