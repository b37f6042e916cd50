// The error box and its translation of technical messages through the database.
#include "module/framework/U_Erro.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "module/framework/FormGlyphs.h"
#include "module/framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

#include <memory>

using korva::ui::guard;

// Shows application errors in a small fixed-size dialog and diverts accounting errors to another
// window. Translate receives an exception and tests its text. An ordinary message is kept raw in
// sMensagemTecnica, run through the database by mensagemTraduzida and shown in Memo1, while one
// containing CTB_ONLINE goes to contabilizacaoOnline, which has the database record
// inconsistencies, lists them and clears them. The copy command later joins the shown text and the
// raw one, so both must come from the same Translate call.
TF_Erro *F_Erro = nullptr;

namespace {

// The placeholder :1 is filled by mensagemTraduzida under the parameter name "1", and the alias
// mensagem is the field name it reads back, so these names must change together.
const QString kTraducao = QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual");
// Each block goes to the database as one line: its pieces joined without separator.
const QString kGravaInconsistencia = QStringLiteral("BEGIN") +
                                     QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
                                     QStringLiteral("END;");
// Clears what kGravaInconsistencia produced: the package's own reset first, then the table rows.
// Because the pieces are joined without separator, the leading spaces keep BEGIN apart from the
// next word.
const QString kZeraInconsistencia =
    QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
    QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");

// The pointer form of dynamic_cast yields null for exceptions of other types, which then fall
// through to what(), decoded as UTF-8.
QString messageOf(const std::exception &e)
{
    if (auto *error = dynamic_cast<const korva::Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// Runs a block that returns no rows, hence execSql rather than open. Failures are left to the
// caller, and contabilizacaoOnline treats them differently depending on the step.
void executaBloco(const QString &bloco)
{
    korva::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.addSql(bloco);
    query.execSql();
}

// Brings mixed line ends to CRLF by reducing them to a bare LF first. For example "a\r\nb\rc"
// becomes "a\nb\nc" and then "a\r\nb\r\nc".
QString comQuebrasCrLf(QString text)
{
    // The pair has to go before the lone CR; otherwise "\r\n" would turn into two LFs and the text
    // would gain a blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

// Builds the box by hand with fixed geometry, stacking the widgets in order of creation: Image1
// comes first so that it lies behind the button, the icon and the transparent memo.
TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setFixedSize(479, 208);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(korva::framework::errorBackground({479, 208}));

    SpeedButton1 = new QPushButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // Places the button at x 365, y 175. Its right edge, 465, is also the memo's (84 + 381), and
    // the memo ends at y 161, so the two don't overlap.
    SpeedButton1->setGeometry(479 - 100 - 14, 208 - 25 - 8, 100, 25);
    SpeedButton1->setFlat(true);
    // With no auto-default and no focus, the button stays out of keyboard handling, and Enter is
    // left to Fechar1.
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("QPushButton { color: #000080; font-weight: bold; border: 1px solid "
                                               "#9aa6bf; border-radius: 3px; background: white; }"
                                               "QPushButton:hover { background: #e4e9f4; }"
                                               "QPushButton:pressed { background: #cfd7ea; }"));
    connect(SpeedButton1, &QPushButton::clicked, this, guard([this] { SpeedButton1Click(SpeedButton1); }));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(14, 16, 48, 49);
    Image2->setPixmap(korva::framework::errorIcon());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(84, 16, 479 - 84 - 14, 208 - 41 - 16 - 6);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: #000080; }"));
    Memo1->viewport()->setAutoFillBackground(false);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the memo's events before the memo does, which the Enter shortcut
    // depends on.
    Memo1->installEventFilter(this);
    QFont font = Memo1->font();
    font.setPointSizeF(font.pointSizeF() + 1);
    Memo1->setFont(font);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            guard([this] { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); }));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // A shortcut works through the widgets its action is attached to. The popup is hidden until
    // asked for, so the action is added to the dialog as well.
    addAction(Fechar1);
    connect(Fechar1, &QAction::triggered, this, guard([this] { SpeedButton1Click(Fechar1); }));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            guard([this](const QPoint &pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); }));

    Memo1->setFocus();
    // Must follow the creation of the button and both actions, since retranslate uses them without
    // a null check.
    retranslate();
}

void TF_Erro::Translate(QObject *, const std::exception &E)
{
    const QString mensagem = messageOf(E);
    // The match is case-sensitive and may fall anywhere in the message: "erro CTB_ONLINE" takes
    // the accounting path, "erro ctb_online" the ordinary one.
    if (mensagem.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive)) {
        contabilizacaoOnline();
        return;
    }
    // Keeps the untranslated text for textoInformacoesTecnicas, as the memo may show something
    // else.
    sMensagemTecnica = mensagem;
    Memo1->setPlainText(mensagemTraduzida(mensagem));
    // Puts the cursor at the top so that a long message is read from its beginning.
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setFocus();
    korva::ui::runModal(this);
}

// Always yields something to show unless an exception other than korva::Error escapes: the
// translation when there is one, else the text passed in.
QString TF_Erro::mensagemTraduzida(const QString &tecnica)
{
    QString traduzida;
    try {
        auto query = std::make_unique<korva::db::Query>();
        query->setDatabaseName(QStringLiteral("Data_Base"));
        query->addSql(kTraducao);
        // Bound as a parameter, so quotes inside the message can't break the statement.
        query->paramByName(QStringLiteral("1")).setAsString(tecnica);
        query->open();
        traduzida = query->fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const korva::Error &) {
        // No translation to be had (lost connection, missing function): the technical text is better
        // than an empty box or a second error hiding the first.
        return tecnica;
    }
    // A translation made only of spaces counts as none; trimming serves the test alone, and a real
    // translation is returned with its spaces.
    return traduzida.trimmed().isEmpty() ? tecnica : traduzida;
}

void TF_Erro::contabilizacaoOnline()
{
    // Runs outside the try block: if recording fails, the exception leaves at once, with no window
    // built and no clearing attempted.
    executaBloco(kGravaInconsistencia);
    // Deletes the window and resets the global together, so no dangling pointer remains. If the
    // constructor threw, the global was not assigned, and deleting null does nothing.
    auto libera = [] {
        delete F_ProcessarContabilizacaoInconsistencia;
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    };
    try {
        F_ProcessarContabilizacaoInconsistencia = new TF_ProcessarContabilizacaoInconsistencia();
        korva::db::Query &inconsistencias = *F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia;
        // The window's constructor already opened this query; closing and reopening it runs the
        // select again.
        inconsistencias.close();
        inconsistencias.open();
        if (!inconsistencias.isEmpty())
            korva::ui::runModal(F_ProcessarContabilizacaoInconsistencia);
    } catch (...) {
        // The window goes first, then the records, and the bare throw below passes on the original
        // exception even when the clearing fails too.
        libera();
        try {
            executaBloco(kZeraInconsistencia);
        } catch (...) {
            // The failure to report is the first one; the clearing was only a courtesy on the way out.
        }
        throw;
    }
    libera();
    // On the normal path a failed clearing is not swallowed but reaches the caller.
    executaBloco(kZeraInconsistencia);
}

void TF_Erro::SpeedButton1Click(QObject *)
{
    // A modal result closes the box, as the button's modal result does.
    done(QDialog::Accepted);
}

QString TF_Erro::textoInformacoesTecnicas() const
{
    // The empty string becomes the blank line between the two sections. Each entry ends in CRLF,
    // the last one included.
    const QStringList linhas{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                             QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString texto;
    for (const QString &linha : linhas)
        texto += comQuebrasCrLf(linha) + QStringLiteral("\r\n");
    return texto;
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject *)
{
    QGuiApplication::clipboard()->setText(textoInformacoesTecnicas());
}

void TF_Erro::keyPressEvent(QKeyEvent *event)
{
    // Enter (Fechar1) is the box's only keyboard command; Esc does not close it.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on Esc; accepting the event here also
        // stops it from travelling further.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TF_Erro::eventFilter(QObject *watched, QEvent *event)
{
    // The memo would claim Enter for itself; leave it to Fechar1's shortcut.
    if (watched == Memo1 && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Ignoring the event tells Qt that nobody claimed the key, so it goes on to the
            // shortcut; returning true keeps the memo from seeing it and claiming it.
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Erro::changeEvent(QEvent *event)
{
    // Change events of other kinds arrive too, for instance from setPalette in the constructor
    // before the widgets exist, so only LanguageChange may lead to retranslate.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_Erro::retranslate()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}
