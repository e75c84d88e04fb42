/*
 * Runs statements typed into an editor, shows a query's rows in a grid and exports them; beside
 * the window stand helpers that read text files for editors. A run closes the previous result,
 * gets a connection from kapcsolat(), and then lekerdezesE() decides: a query opens in the model
 * Qry, anything else is executed and reported as done. QryAfterOpen() and QryClose() switch
 * m_nyitva and the export action together. Rows may still be arriving after a run has returned,
 * which is why read errors come by signal and why the result must be cleared before its connection
 * closes.
 */
#include "tools/SQL.h"

#include "data/Adatbazis.h"
#include "data/Cp1250.h"
#include "data/Engine.h"
#include "data/Helyreallitas.h"
#include "data/Valtozasok.h"
#include "seged/ModellMezo.h"
#include "seged/Parbeszed.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"
#include "csv/Hatarolt.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

namespace kz::tools {

using namespace kz::csv;
using namespace kz::seged;

void kodSzerkeszto(QsciScintilla* e)
{
    QFont f(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint and the fixed pitch steer Qt to another
    // typewriter font.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(10);
    e->setFont(f);
    // Without UTF-8 mode the editor holds Latin-1 only, and letters such as ő and ű would be lost.
    e->setUtf8(true);
    e->setMarginType(0, QsciScintilla::NumberMargin);
    e->setMarginLineNumbers(0, true);
    e->setMarginWidth(0, QStringLiteral("0000"));
    e->setCaretLineVisible(true);
    e->setCaretLineBackgroundColor(QColor(255, 255, 200));
    // This governs line ends typed from now on; those in a loaded text stay as they are, so
    // aMentExecute() still has to unify them.
    e->setEolMode(QsciScintilla::EolWindows);
}

QString fajlSzoveg(const QByteArray& tartalom)
{
    QString s = data::cp1250::decodeAuto(tartalom);
    // A mark left in place would be an invisible first character that trimmed() does not remove,
    // and lekerdezesE() would then miss the SELECT behind it.
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

// UTF-16 text with plain Latin letters is refused too, since each of those letters carries a zero
// byte.
bool binaris(const QByteArray& tartalom) { return tartalom.contains('\0'); }

// Counts line feeds up to the first offending byte. For the bytes a, LF, b, 0x01 the count rises
// to 2 at the LF, and 2 is returned at 0x01. A lone CR starts no new line.
int vezerloKarakterSora(const QByteArray& tartalom)
{
    // Control bytes mean the same in UTF-8 and in Windows-1250: no part of
    // a multi-byte character is below 0x20.
    int sor = 1;
    for (const char c : tartalom) {
        // Where char is signed, an accented letter's byte such as 0xE1 would be negative and pass
        // for a control byte; the cast prevents that.
        const auto b = uchar(c);
        if (b == '\n')
            ++sor;
        else if ((b < 0x20 && b != '\t' && b != '\r') || b == 0x7F)
            return sor;
    }
    return 0;
}

// The checks run from the file to its content, and *szoveg and mod->cp1250 are written only after
// the last of them, so after a refusal the caller's text is unchanged. Within mod, vezerloTilos is
// an input and cp1250 an output.
bool szovegFajlBeolvas(const QString& fajl, QString* szoveg, QWidget* owner, SzovegFajl* mod)
{
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly)) {
        HibaUzenet(f.errorString(), owner);
        return false;
    }
    const QByteArray tartalom = f.readAll();
    if (binaris(tartalom)) {
        HibaUzenet(QStringLiteral("A kiválasztott file nem szöveges állomány:\n") + fajl, owner);
        return false;
    }
    if (mod && mod->vezerloTilos) {
        if (const int sor = vezerloKarakterSora(tartalom)) {
            HibaUzenet(QStringLiteral("A kiválasztott file nem szöveges állomány, a(z) %1. sorában vezérlőkarakter "
                                      "van:\n")
                               .arg(sor)
                           + fajl,
                       owner);
            return false;
        }
    }
    *szoveg = fajlSzoveg(tartalom);
    // Asked of the raw bytes, because the decoded text no longer shows which encoding it came
    // from.
    if (mod)
        mod->cp1250 = !data::cp1250::isUtf8(tartalom);
    return true;
}

// Only the first word counts: "  select 1" is a query, while a text that opens with WITH or with a
// comment goes the command way and shows no rows.
bool lekerdezesE(const QString& sql)
{
    return sql.trimmed().toUpper().startsWith(QLatin1String("SELECT"));
}

namespace {

QAction* akcio(QObject* szulo, const char* nev, const QString& felirat, const QKeySequence& gyors,
               QStyle::StandardPixmap kep, QStyle* st)
{
    auto* a = new QAction(felirat, szulo);
    a->setObjectName(QString::fromLatin1(nev));
    a->setToolTip(felirat);
    a->setStatusTip(felirat);
    // aBezar comes with an empty key sequence and so gets no shortcut.
    if (!gyors.isEmpty())
        a->setShortcut(gyors);
    a->setIcon(st->standardIcon(kep));
    return a;
}

// The folder need not exist; both file dialogs test for it before they offer it.
QString sqlMappa() { return ProgramMappa() + QStringLiteral("/SQL"); }

// The window's own connection, where it needs one.
const QString kSajatKapcsolat = QStringLiteral("Kazetor_SQL");

} // namespace

Tfrm_SQL::Tfrm_SQL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_SQL"));
    setWindowTitle(QStringLiteral("SQL lekérdezés"));
    QStyle* st = style();

    aUj = akcio(this, "aUj", QStringLiteral("Új SQL"), QKeySequence(QStringLiteral("Ctrl+N")),
                QStyle::SP_FileIcon, st);
    aMegnyit = akcio(this, "aMegnyit", QStringLiteral("SQL megnyitása"), QKeySequence(QStringLiteral("Ctrl+O")),
                     QStyle::SP_DialogOpenButton, st);
    aMent = akcio(this, "aMent", QStringLiteral("SQL mentése"), QKeySequence(QStringLiteral("Ctrl+S")),
                  QStyle::SP_DialogSaveButton, st);
    aExport = akcio(this, "aExport", QStringLiteral("Export"), QKeySequence(QStringLiteral("Ctrl+E")),
                    QStyle::SP_ArrowRight, st);
    aBezar = akcio(this, "aBezar", QStringLiteral("Bezár"), QKeySequence(), QStyle::SP_DialogCloseButton, st);
    aKivag = akcio(this, "aKivag", QStringLiteral("Kivág"), QKeySequence(QStringLiteral("Ctrl+X")),
                   QStyle::SP_TrashIcon, st);
    aMasol = akcio(this, "aMasol", QStringLiteral("Másol"), QKeySequence(QStringLiteral("Ctrl+C")),
                   QStyle::SP_FileDialogDetailedView, st);
    aBeilleszt = akcio(this, "aBeilleszt", QStringLiteral("Beilleszt"), QKeySequence(QStringLiteral("Ctrl+V")),
                       QStyle::SP_FileDialogContentsView, st);
    aMindet = akcio(this, "aMindet", QStringLiteral("Mindet kijelöl"), QKeySequence(QStringLiteral("Ctrl+A")),
                    QStyle::SP_FileDialogListView, st);
    aFuttat = akcio(this, "aFuttat", QStringLiteral("SQL lekérdezés"), QKeySequence(Qt::Key_F5),
                    QStyle::SP_MediaPlay, st);
    // Stays off until QryAfterOpen() reports an open result.
    aExport->setEnabled(false);
    for (QAction* a : {aUj, aMegnyit, aMent, aExport, aBezar, aKivag, aMasol, aBeilleszt, aMindet, aFuttat}) {
        // The actions are added to the dialog itself, so their keys work wherever the focus is
        // inside this window.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    connect(aUj, &QAction::triggered, this, &Tfrm_SQL::aUjExecute);
    connect(aMegnyit, &QAction::triggered, this, &Tfrm_SQL::aMegnyitExecute);
    connect(aMent, &QAction::triggered, this, &Tfrm_SQL::aMentExecute);
    connect(aExport, &QAction::triggered, this, &Tfrm_SQL::aExportExecute);
    // accept() passes through done(), so closing from the menu also closes the result.
    connect(aBezar, &QAction::triggered, this, &QDialog::accept);
    connect(aFuttat, &QAction::triggered, this, &Tfrm_SQL::aFuttatExecute);
    // The four editing keys belong to the window, not to the editor, and reach these handlers from
    // the result page as well. The page test keeps them from changing a text that is out of sight.
    connect(aKivag, &QAction::triggered, this, [this] {
        if (szerkesztoOldal())
            Memo1->cut();
    });
    connect(aMasol, &QAction::triggered, this, [this] {
        if (szerkesztoOldal())
            Memo1->copy();
    });
    connect(aBeilleszt, &QAction::triggered, this, [this] {
        if (szerkesztoOldal())
            Memo1->paste();
    });
    connect(aMindet, &QAction::triggered, this, [this] {
        if (szerkesztoOldal())
            Memo1->selectAll(true);
    });

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* fajl = menu->addMenu(QStringLiteral("Fájl"));
    fajl->addActions({aUj, aMegnyit, aMent});
    fajl->addSeparator();
    fajl->addAction(aExport);
    fajl->addSeparator();
    fajl->addAction(aBezar);
    QMenu* szerk = menu->addMenu(QStringLiteral("Szerkesztés"));
    szerk->addActions({aKivag, aMasol, aBeilleszt});
    szerk->addSeparator();
    szerk->addAction(aMindet);
    QMenu* sqlMenu = menu->addMenu(QStringLiteral("SQL"));
    sqlMenu->addAction(aFuttat);

    auto* tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("ToolBar1"));
    eszkoztarStilus(tb);
    tb->addActions({aUj, aMegnyit, aMent});
    tb->addSeparator();
    tb->addAction(aExport);
    tb->addSeparator();
    tb->addAction(aFuttat);
    tb->addSeparator();
    tb->addActions({aKivag, aMasol, aBeilleszt});
    tb->addSeparator();
    tb->addAction(aBezar);

    Pg1 = new QTabWidget(this);
    Pg1->setObjectName(QStringLiteral("Pg1"));
    tsSQL = new QWidget;
    tsSQL->setObjectName(QStringLiteral("tsSQL"));
    tsEredmeny = new QWidget;
    tsEredmeny->setObjectName(QStringLiteral("tsEredmeny"));
    Pg1->addTab(tsSQL, QStringLiteral("SQL"));
    Pg1->addTab(tsEredmeny, QStringLiteral("Eredmény"));

    Memo1 = new QsciScintilla(tsSQL);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // setLexer() takes no ownership, so the editor is made the lexer's parent and frees it.
    auto* lexer = new QsciLexerSQL(Memo1);
    lexer->setDefaultFont(Memo1->font());
    lexer->setFont(Memo1->font());
    lexer->setColor(QColor(0, 128, 0), QsciLexerSQL::Comment);
    lexer->setColor(QColor(0, 128, 0), QsciLexerSQL::CommentLine);
    lexer->setColor(QColor(0, 128, 0), QsciLexerSQL::CommentDoc);
    lexer->setColor(Qt::blue, QsciLexerSQL::Number);
    lexer->setColor(Qt::red, QsciLexerSQL::SingleQuotedString);
    lexer->setColor(Qt::red, QsciLexerSQL::DoubleQuotedString);
    Memo1->setLexer(lexer);
    kodSzerkeszto(Memo1);
    // Replaces the editor's built-in menu with one made of the window's own actions, so a choice
    // there runs the same handlers as the menu bar.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* szerkMenu = new QMenu(this);
    szerkMenu->setObjectName(QStringLiteral("PopupMenu1"));
    szerkMenu->addAction(aFuttat);
    szerkMenu->addSeparator();
    szerkMenu->addActions({aUj, aMegnyit, aMent});
    szerkMenu->addSeparator();
    szerkMenu->addActions({aKivag, aMasol, aBeilleszt, aMindet});
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this, szerkMenu](const QPoint& p) { szerkMenu->exec(Memo1->mapToGlobal(p)); });
    auto* l1 = new QVBoxLayout(tsSQL);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(Memo1);

    Qry = new SqlEredmeny(this);
    Qry->setObjectName(QStringLiteral("Qry"));
    DBGrid1 = new QTableView(tsEredmeny);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Qry);
    // Told once the grid's read is over, not from inside it.
    connect(Qry, &SqlEredmeny::megszakadt, this,
            [this](const QString& hiba) { HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this); },
            Qt::QueuedConnection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    DBGrid1->horizontalHeader()->setDefaultSectionSize(64);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* racsMenu = new QMenu(this);
    racsMenu->setObjectName(QStringLiteral("PopupMenu2"));
    racsMenu->addActions({aMasol, aExport});
    // A scroll area gives this position relative to its viewport, without the headers, so the
    // viewport has to translate it.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this, racsMenu](const QPoint& p) { racsMenu->exec(DBGrid1->viewport()->mapToGlobal(p)); });
    auto* l2 = new QVBoxLayout(tsEredmeny);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->addWidget(DBGrid1);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->setMenuBar(menu);
    l->addWidget(tb);
    l->addWidget(Pg1, 1);
    resize(760, 520);
    // Centres the dialog on the owner's window, which is why resize() comes first. Over a 1000 x
    // 700 window at (100, 50) the centre is (599, 399), and a 760 x 520 dialog goes to (219, 139).
    if (parent) {
        const QRect g = parent->window()->geometry();
        move(g.center() - QPoint(width() / 2, height() / 2));
    }
}

Tfrm_SQL::~Tfrm_SQL()
{
    // The result lets go of the connection before it closes.
    Qry->clear();
    // The program's shared connection is not this window's to close; only the one opened in
    // kapcsolat() is.
    if (m_sajatKapcsolat)
        data::bezar(kSajatKapcsolat);
}

// Gives the program's connection unless the engine allows one result stream per connection. A
// closed program connection is also passed on as it is, and no second one is opened for it.
bool Tfrm_SQL::kapcsolat(QSqlDatabase* d)
{
    *d = data::db();
    // Where the engine streams one result per connection, the grid's rows
    // arrive while the program goes on with statements of its own: the
    // window then has a connection of its own.
    if (!d->isOpen() || !data::Engine::of(*d).oneResultStreamPerConnection())
        return true;
    // Opened at the first run that needs it and kept for later runs until the destructor. The flag
    // is set only after success, so a failed attempt is repeated at the next run.
    if (!m_sajatKapcsolat) {
        QString hiba;
        if (!data::masodikKapcsolat(kSajatKapcsolat, &hiba)) {
            HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this);
            return false;
        }
        m_sajatKapcsolat = true;
    }
    *d = QSqlDatabase::database(kSajatKapcsolat, false);
    QString hiba;
    // Asked before every run, since a connection kept open may have broken since the last one.
    if (!data::kapcsolatRendben(*d, &hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this);
        return false;
    }
    return true;
}

bool Tfrm_SQL::szerkesztoOldal() const { return Pg1->currentWidget() == tsSQL; }

void Tfrm_SQL::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Memo1->setFocus();
}

void Tfrm_SQL::done(int r)
{
    // accept() and reject() both end in done(), so the result is closed whichever way the user
    // leaves.
    QryClose();
    QDialog::done(r);
}

void Tfrm_SQL::QryClose()
{
    // Both states are asked, so a model that is open without QryAfterOpen() having run is cleared
    // too. Calling this with nothing open does no harm, and aFuttatExecute() relies on that.
    if (m_nyitva || Qry->nyitva())
        Qry->clear();
    m_nyitva = false;
    aExport->setEnabled(false);
}

void Tfrm_SQL::QryAfterOpen()
{
    m_nyitva = true;
    aExport->setEnabled(true);
}

void Tfrm_SQL::aFuttatExecute()
{
    // Comes before every check, so a blank or failing statement never leaves the rows of an
    // earlier one on view.
    QryClose();
    // A selection runs alone: with two statements in the editor, marking the second runs just that
    // one. The blank test below therefore applies to the selection as well.
    const QString sql = Memo1->hasSelectedText() ? Memo1->selectedText() : Memo1->text();
    // The engine takes a blank text silently; the user still learns that
    // nothing ran.
    if (sql.trimmed().isEmpty()) {
        HibaUzenet(QStringLiteral("SQL hiba:\nÜres SQL utasítás."), this);
        return;
    }
    QSqlDatabase d;
    if (!kapcsolat(&d))
        return;
    if (lekerdezesE(sql)) {
        if (!Qry->nyit(d, sql)) {
            // The message is taken before clear(), which may discard the error along with the
            // result.
            const QString hiba = motorUzenet(Qry->lastError());
            Qry->clear();
            HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this);
            return;
        }
        QryAfterOpen();
        Pg1->setCurrentWidget(tsEredmeny);
        // 64 pixels at least; wider when the title or the fetched rows need it.
        for (int i = 0; i < Qry->columnCount(); ++i)
            oszlopTartalomra(DBGrid1, i, 64, 300);
    } else {
        QSqlQuery q(d);
        if (!q.exec(sql)) {
            HibaUzenet(QStringLiteral("SQL hiba:\n") + motorUzenet(q.lastError()), this);
            return;
        }
        // The statement is ended before the change is signalled on the same connection.
        q.finish();
        data::valtozasJelez(d);
        InfoUzenet(QStringLiteral("SQL futtatás kész."), this);
    }
}

// Empties the editor only; an open result and the remembered file name stay.
void Tfrm_SQL::aUjExecute() { Memo1->clear(); }

void Tfrm_SQL::aMegnyitExecute()
{
    const QString mappa = QDir(sqlMappa()).exists() ? sqlMappa() : QString();
    const QString fajl = fajlparbeszed().megnyitas(
        this, {QStringLiteral("SQL megnyitás"), mappa, QStringLiteral("SQL állományok (*.sql)"), QStringLiteral("sql")});
    if (fajl.isEmpty())
        return;
    QString szoveg;
    // The reader has already told the user the reason. The editor's text and m_sqlFajl are
    // replaced only after a successful read.
    if (!szovegFajlBeolvas(fajl, &szoveg, this))
        return;
    Memo1->setText(szoveg);
    m_sqlFajl = QFileInfo(fajl).absoluteFilePath();
}

void Tfrm_SQL::aMentExecute()
{
    // Offers the file last opened or saved, then the SQL folder if there is one, and otherwise
    // nothing.
    QString javaslat = m_sqlFajl;
    if (javaslat.isEmpty() && QDir(sqlMappa()).exists())
        javaslat = sqlMappa();
    const QString fajl = fajlparbeszed().mentes(
        this, {QStringLiteral("SQL mentése"), javaslat, QStringLiteral("SQL file-ok (*.sql)"), QStringLiteral("sql")});
    if (fajl.isEmpty())
        return;
    QString szoveg = Memo1->text();
    // The order matters: pairs become LF first, or the next step would turn each CR of a pair into
    // a line end of its own. "a\r\nb\rc" becomes "a\nb\nc", then "a\r\nb\r\nc", and the last line
    // gets its end below.
    szoveg.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    szoveg.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    szoveg.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // An empty text stays an empty file, without a lone line end.
    if (!szoveg.isEmpty() && !szoveg.endsWith(QLatin1String("\r\n")))
        szoveg += QLatin1String("\r\n");
    // Windows-1250 as every text file of the program; a text the code page
    // cannot hold is kept whole in UTF-8 instead.
    int csere = 0;
    // csere counts the characters the code page lacks. One Cyrillic letter is enough to send the
    // whole text to UTF-8, which fajlSzoveg() recognises when the file is opened again.
    QByteArray bajtok = data::cp1250::encode(szoveg, &csere);
    if (csere > 0)
        bajtok = szoveg.toUtf8();
    QFile f(fajl);
    // A short write counts as a failure, like a file that cannot be opened, and m_sqlFajl then
    // keeps its old value.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bajtok) != bajtok.size()) {
        HibaUzenet(f.errorString(), this);
        return;
    }
    m_sqlFajl = QFileInfo(fajl).absoluteFilePath();
}

void Tfrm_SQL::aExportExecute()
{
    // The action is disabled without a result, but the method is public and can be called
    // directly.
    if (!m_nyitva)
        return;
    const QString javaslat = m_exportFajl.isEmpty() ? QStringLiteral("Zemb4_exp.csv") : m_exportFajl;
    const QString fajl = fajlparbeszed().mentes(
        this, {QStringLiteral("Export"), javaslat, QStringLiteral("CSV állományok (*.csv)"), QStringLiteral("csv")});
    if (fajl.isEmpty())
        return;
    // Remembered before the checks below, so an export that is refused still offers the same name
    // next time.
    m_exportFajl = fajl;
    // Rows that broke off make no file: it would lack the rest.
    if (Qry->lastError().isValid()) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + motorUzenet(Qry->lastError()), this);
        return;
    }
    // Only a result without a source connection is read to its end here; any other goes to the
    // export as it stands.
    if (!Qry->forrasKapcsolat().isValid()) {
        // The export reads the grid's rows: all of them first (a read that
        // breaks off now is told as the grid tells it).
        mindBetolt(Qry);
        if (Qry->lastError().isValid())
            return;
    }
    // Fields are separated by "|", although the file is named .csv.
    LekerdezesExport(Qry, fajl, QStringLiteral("|"), this);
}

void ShowSQL(QWidget* owner)
{
    // The dialog lives on the stack, so its destructor closes the result and any connection of its
    // own before this returns.
    Tfrm_SQL f(owner);
    f.exec();
}

} // namespace kz::tools
