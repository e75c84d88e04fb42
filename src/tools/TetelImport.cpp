/*
 * Splits ";"-separated text into lines and fields, converts the fields and inserts the rows into
 * `video` with bulk statements. The helpers hand around views into the one text, so it must stay
 * alive and unchanged during an import. When a statement with many rows fails, its rows are tried
 * one at a time to find the failing line. Each batch is its own transaction, and rows are counted
 * only once it is committed. The window runs the import on the text in its editor, on the calling
 * thread, and shows progress through the callback.
 */
#include "tools/TetelImport.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "data/Schema.h"
#include "data/Engine.h"
#include "data/TomegesBeszuras.h"
#include "seged/Fokusz.h"
#include "seged/Ora.h"
#include "seged/Parbeszed.h"
#include "seged/Seged.h"
#include "tools/SQL.h"

#include <QSqlQuery>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVarLengthArray>

#include <charconv>
#include <optional>

#include <Qsci/qsciscintilla.h>

namespace kz::tools {

using namespace kz::seged;

namespace {

// Rows kept at hand while a statement's rows are gathered.
constexpr int kUtasitasSorok = 64;

// The first `n` characters, a character made of two UTF-16 units kept whole.
QStringView levag(QStringView s, int n)
{
    if (s.size() <= n)
        return s;
    // A cut between the two halves would leave a lone surrogate. With n = 5 and a high surrogate
    // at position 4, four units are kept.
    if (n > 0 && s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

// Plain digits with an optional minus sign (and, when `tort`, one decimal
// mark between digits) copied into `buf` with "." as the mark; false for
// anything else, which then goes the general way.
bool egyszeruSzam(QStringView t, bool tort, char* buf, qsizetype hely)
{
    // Characters are copied one for one and no terminator is written, so the callers use t.size()
    // as the length in `buf`.
    if (t.isEmpty() || t.size() >= hely)
        return false;
    qsizetype i = 0;
    if (t.at(0) == QLatin1Char('-'))
        buf[i++] = '-';
    bool jel = false, elotte = false, utana = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            buf[i] = char(c);
            (jel ? utana : elotte) = true;
        } else if (tort && !jel && elotte && (c == u',' || c == u'.')) {
            buf[i] = '.';
            jel = true;
        } else {
            return false;
        }
    }
    // A digit must stand before the mark and, if there is a mark, after it: "-12,5" passes as
    // "-12.5", while "-", ",5" and "5," are refused.
    return elotte && (!jel || utana);
}

// SzovegEgesz of a field, the common case read in place.
int egeszMezo(QStringView s)
{
    const QStringView t = Vag(s);
    if (t.isEmpty())
        return 0;
    char buf[16];
    int v = 0;
    if (egyszeruSzam(t, false, buf, sizeof buf)) {
        const auto r = std::from_chars(buf, buf + t.size(), v);
        // The whole field must be used up and fit. "3000000000" is plain digits but overflows an
        // int, so from_chars reports an error and SzovegEgesz decides.
        if (r.ec == std::errc() && r.ptr == buf + t.size())
            return v;
    }
    return SzovegEgesz(s.toString());
}

// SzovegValos of a field, the common case read in place.
double valosMezo(QStringView s)
{
    const QStringView t = Vag(s);
    if (t.isEmpty())
        return 0;
    char buf[40];
    double v = 0;
    if (egyszeruSzam(t, true, buf, sizeof buf)) {
        // from_chars expects "." whatever the locale, which is why the mark was rewritten:
        // "2500,5" is read as 2500.5.
        const auto r = std::from_chars(buf, buf + t.size(), v);
        if (r.ec == std::errc() && r.ptr == buf + t.size())
            return v;
    }
    return SzovegValos(s.toString());
}

// The first seven ";"-separated fields of a line; missing ones are empty.
void mezok(QStringView sor, QStringView (&m)[7])
{
    int n = 0;
    qsizetype kezd = 0;
    // Stops after six separators and leaves the seventh field to the code below. Quotes have no
    // special meaning: a ";" within a title starts the next field.
    for (qsizetype i = 0; i < sor.size() && n < 6; ++i) {
        if (sor.at(i) == QLatin1Char(';')) {
            m[n++] = sor.mid(kezd, i - kezd);
            kezd = i + 1;
        }
    }
    if (n < 7) {
        QStringView maradek = sor.mid(kezd);
        // What follows the seventh field is dropped, such as the closing ";" of "1009;1;1;A
        // keresztapa;;3;2500;", where m[6] becomes "2500". A short line "5;2" fills m[0] and m[1]
        // and leaves five fields empty.
        const qsizetype veg = maradek.indexOf(QLatin1Char(';'));
        m[n++] = veg < 0 ? maradek : maradek.left(veg);
    }
    while (n < 7)
        m[n++] = QStringView();
}

int meret(const char* mezo)
{
    const data::Field* f = data::table(QStringLiteral("video"))->field(QString::fromLatin1(mezo));
    // A field name the schema lacks gives 0, with which levag keeps nothing of the text.
    return f ? f->size : 0;
}

// Line after line of a text with CR LF, LF or CR line ends; a final line end
// does not start another line.
class SorOlvaso {
public:
    explicit SorOlvaso(QStringView s) : m_s(s) {}
    bool kovetkezo(QStringView* sor)
    {
        const qsizetype n = m_s.size();
        if (m_i >= n)
            return false;
        const char16_t* p = m_s.utf16();
        qsizetype i = m_i;
        while (i < n && p[i] != u'\n' && p[i] != u'\r')
            ++i;
        *sor = m_s.mid(m_i, i - m_i);
        if (i < n && p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        // For the last line this gives n after a line end and n + 1 without one; both stop the
        // next call.
        m_i = i + 1;
        return true;
    }

private:
    QStringView m_s;
    qsizetype m_i = 0;
};

} // namespace

// With a batch of 0 lines the inner loop of importal would never read and the outer one never end,
// so the size is at least 1.
TetelImport::TetelImport(QSqlDatabase db, int kotegMeret) : m_db(std::move(db)), m_koteg(qMax(1, kotegMeret)) {}

QStringList TetelImport::sorok(const QString& szoveg)
{
    QStringList out;
    SorOlvaso o(szoveg);
    QStringView sor;
    while (o.kovetkezo(&sor))
        out << sor.toString();
    return out;
}

// Converts a line as `kot` in importal does, but returns owned strings. A change to a field's
// place or conversion has to be made in both.
TetelImport::SorMezok TetelImport::sorMezoi(QStringView sor)
{
    QStringView m[7];
    mezok(sor, m);
    SorMezok s;
    s.azon = egeszMezo(m[0]);
    s.tipus = egeszMezo(m[1]);
    s.arkat = egeszMezo(m[2]);
    s.nev = levag(Vag(m[3]), meret("video_nev")).toString();
    s.szoveg = levag(Vag(m[4]), meret("szoveg")).toString();
    s.mufaj = egeszMezo(m[5]);
    s.beszar = valosMezo(m[6]);
    return s;
}

int TetelImport::sorokSzama(const QString& szoveg)
{
    int n = 0;
    SorOlvaso o(szoveg);
    QStringView sor;
    while (o.kovetkezo(&sor))
        ++n;
    return n;
}

ImportEredmeny TetelImport::importal(const QString& szoveg, const std::function<void(int)>& halad)
{
    ImportEredmeny e;
    SorOlvaso o(szoveg);
    QStringView sor;
    if (!o.kovetkezo(&sor)) // the header
        return e;

    static const int nevMeret = meret("video_nev");
    static const int szovegMeret = meret("szoveg");
    const QString ma = data::dbDate(ora::ma()).toString();

    // `kot` binds the first eight columns by position, 0 for `azon` to 7 for `dat_besz`; the last
    // four take the constants in `ertekek`. Column order, placeholders and binding numbers must
    // change together.
    const QStringList oszlopok{
        QStringLiteral("azon"),    QStringLiteral("tipus"),       QStringLiteral("arkat"),
        QStringLiteral("video_nev"), QStringLiteral("szoveg"),    QStringLiteral("mufaj"),
        QStringLiteral("beszar"),  QStringLiteral("dat_besz"),    QStringLiteral("kint"),
        QStringLiteral("torolve"), QStringLiteral("kolcsonozve"), QStringLiteral("kolcsid")};
    const QString ertekek = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N', 0, 0");
    // Rows per statement: the statement's own cost is shared by many rows.
    const int utasitasSorok = data::TomegesBeszuras::sorokEgyszerre(m_db);
    data::TomegesBeszuras tobb(m_db, QStringLiteral("video"), oszlopok, ertekek, utasitasSorok);
    data::TomegesBeszuras egy(m_db, QStringLiteral("video"), oszlopok, ertekek, 1);
    if (!tobb.ok() || !egy.ok()) {
        e.ok = false;
        e.hibasSor = 2;
        e.hiba = tobb.ok() ? egy.hiba() : tobb.hiba();
        return e;
    }
    // Binds one line as row `hanyadik` of a statement. `ma` was fixed before the first row, so a
    // run that passes midnight still gives all rows the same date.
    auto kot = [&](data::TomegesBeszuras& b, int hanyadik, QStringView sor) {
        QStringView m[7];
        mezok(sor, m);
        b.egesz(hanyadik, 0, egeszMezo(m[0]));
        b.egesz(hanyadik, 1, egeszMezo(m[1]));
        b.egesz(hanyadik, 2, egeszMezo(m[2]));
        b.szoveg(hanyadik, 3, levag(Vag(m[3]), nevMeret));
        b.szoveg(hanyadik, 4, levag(Vag(m[4]), szovegMeret));
        b.egesz(hanyadik, 5, egeszMezo(m[5]));
        b.valos(hanyadik, 6, valosMezo(m[6]));
        b.szoveg(hanyadik, 7, ma);
    };

    const int tetelSorok = sorokSzama(szoveg) - 1;
    const data::NagyBetoltes munkaterulet(m_db);
    int olvasott = 1; // lines read, the header included
    QVarLengthArray<QStringView, kUtasitasSorok> csomag;
    bool vege = false;
    while (!vege && e.ok) {
        const int kezdoSor = olvasott + 1;
        data::Tranzakcio t(m_db);
        if (!t.ok()) {
            e.ok = false;
            e.hibasSor = kezdoSor;
            e.hiba = t.hiba();
            break;
        }
        // A large load builds the title index once after its rows.
        data::KesobbiIndexek indexek(m_db, QStringLiteral("video"), qMin(m_koteg, tetelSorok - (kezdoSor - 2)));
        // Kept apart from e.beirt until the commit succeeds, since a rollback takes these rows
        // back.
        int tarolt = 0;
        while (e.ok && olvasott - kezdoSor + 1 < m_koteg) {
            csomag.clear();
            // Keeps a statement from running past the batch: with 64 rows per statement and
            // batches of 100, the statements carry 64 and 36 rows.
            const int hely = qMin(utasitasSorok, m_koteg - (olvasott - kezdoSor + 1));
            while (csomag.size() < hely && o.kovetkezo(&sor))
                csomag.append(sor);
            // The end shows only when a read yields nothing, so item lines that exactly fill the
            // batches are followed by one last transaction without rows.
            if (csomag.isEmpty()) {
                vege = true;
                break;
            }
            // Stays false for a single row, for a remainder statement that could not be set up,
            // and for a failed statement whose transaction is still open; these go row by row.
            bool kesz = false;
            if (csomag.size() > 1) {
                // The last rows of a batch, fewer than a statement's, still
                // go in one statement.
                std::optional<data::TomegesBeszuras> maradek;
                if (csomag.size() < utasitasSorok)
                    maradek.emplace(m_db, QStringLiteral("video"), oszlopok, ertekek, int(csomag.size()));
                data::TomegesBeszuras& b = maradek ? *maradek : tobb;
                if (b.ok()) {
                    for (int i = 0; i < csomag.size(); ++i)
                        kot(b, i, csomag.at(i));
                    kesz = b.vegrehajt();
                    // With the transaction gone, rows tried one by one would no longer belong to
                    // the batch. Only the message is kept here; the check after the loop sets the
                    // line number.
                    if (!kesz && !b.tranzakcioban()) {
                        e.ok = false;
                        e.hiba = b.hiba();
                        break;
                    }
                }
            }
            if (kesz) {
                tarolt += int(csomag.size());
            } else {
                // Row by row, so that the rows before a failing one are kept.
                for (int i = 0; i < csomag.size(); ++i) {
                    kot(egy, 0, csomag.at(i));
                    if (!egy.vegrehajt()) {
                        e.ok = false;
                        e.hibasSor = olvasott + i + 1;
                        e.hiba = egy.hiba();
                        break;
                    }
                    ++tarolt;
                }
            }
            olvasott += int(csomag.size());
            if (halad)
                halad(olvasott - 1);
        }
        if (!e.ok && !egy.tranzakcioban()) {
            // The engine undid the whole transaction (a full disk, for
            // example): nothing of it is stored.
            e.hibasSor = kezdoSor;
            break;
        }
        // Comes before the commit so that rows and index stand or fall together. It also runs
        // after a failed row, and its own failure replaces that row's error because the earlier
        // rows are then lost too.
        if (!indexek.epit()) {
            // Undone with the transaction: nothing of the batch is stored.
            e.ok = false;
            e.hibasSor = kezdoSor;
            e.hiba = indexek.hiba();
            break;
        }
        // Also reached after a failed row, to keep the rows before it. If the commit fails as
        // well, the row's error stays the one reported.
        if (t.commit()) {
            e.beirt += tarolt;
        } else if (e.ok) {
            e.ok = false;
            e.hibasSor = kezdoSor;
            e.hiba = t.hiba();
        }
    }
    if (e.beirt > 0) {
        const QString sql = data::Engine::of(m_db).refreshStatisticsAfterLoad(m_db, QStringLiteral("video"), e.beirt);
        if (!sql.isEmpty())
            QSqlQuery(m_db).exec(sql); // only speeds up the first searches
    }
    return e;
}

// ---------------------------------------------------------------------------

QString Tfrm_TetelImport::mintaAdat()
{
    // The import skips the header line unread, so fields count by position, not by name. Fields
    // may be empty: item 1010 gets an empty text and price 0.
    return QStringLiteral("kód;tipus;arkat;cím;szöveg;mufaj;beszar;\n"
                          "1009;1;1;A keresztapa;;3;2500;\n"
                          "1010;1;2;Csillagok háborúja;;5;;\n"
                          "1011;2;1;Macskafogó;;2;;\n"
                          "1012;2;2;A tanú;;4;;\n");
}

Tfrm_TetelImport::Tfrm_TetelImport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_TetelImport"));
    setWindowTitle(QStringLiteral("Cikktörzs frissítés"));

    aImport = new QAction(QStringLiteral("Import indítása"), this);
    aImport->setObjectName(QStringLiteral("aImport"));
    aImport->setToolTip(aImport->text());
    aImport->setStatusTip(aImport->text());
    aImport->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    aBezar = new QAction(QStringLiteral("Bezár"), this);
    aBezar->setObjectName(QStringLiteral("aBezar"));
    aBezar->setToolTip(aBezar->text());
    aBezar->setStatusTip(aBezar->text());
    aBezar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(aImport, &QAction::triggered, this, &Tfrm_TetelImport::aImportExecute);
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);

    auto* tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("ToolBar1"));
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tb->addAction(aImport);
    tb->addSeparator();
    tb->addAction(aBezar);

    auto* gb = new QGroupBox(QStringLiteral("Betöltendő file"), this);
    gb->setObjectName(QStringLiteral("GroupBox1"));
    auto* lbl = new QLabel(QStringLiteral("File teljes elérési útja"), gb);
    Edit1 = new QLineEdit(gb);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* BitBtn1 = new QToolButton(gb);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("..."));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(BitBtn1, &QToolButton::clicked, this, &Tfrm_TetelImport::BitBtn1Click);
    auto* gl = new QVBoxLayout(gb);
    gl->addWidget(lbl);
    auto* sorL = new QHBoxLayout;
    sorL->addWidget(Edit1, 1);
    sorL->addWidget(BitBtn1);
    gl->addLayout(sorL);

    auto* BitBtn2 = new QPushButton(aImport->icon(), aImport->text(), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setMinimumHeight(40);
    // QDialog would otherwise let Enter press this button, and Enter in the path field would start
    // an import.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, aImport, &QAction::trigger);

    auto* minta = new QLabel(QStringLiteral("MINTAADAT!\nBetöltendő mezők sorban:\n"
                                            "kód, típuskód, árkat kód, cím, szöveg, műfaj kód, besz.ár"),
                             this);
    minta->setObjectName(QStringLiteral("Label2"));
    minta->setWordWrap(true);

    SynEdit1 = new QsciScintilla(this);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    kodSzerkeszto(SynEdit1);
    SynEdit1->setText(mintaAdat());

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto* felso = new QHBoxLayout;
    felso->addWidget(gb, 1);
    auto* jobb = new QVBoxLayout;
    jobb->addWidget(BitBtn2);
    jobb->addWidget(minta);
    felso->addLayout(jobb);

    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tb);
    l->addLayout(felso);
    l->addWidget(SynEdit1, 1);
    l->addWidget(ProgressBar1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    l->addWidget(StatusBar1);
    resize(720, 520);
    setFixedSize(size());

    dialogusKonvencio(this);
}

// Only fills the editor; nothing is stored until the import is started. A cancelled dialog or a
// failed read returns before Edit1 and SynEdit1 are touched, so both keep what they held.
void Tfrm_TetelImport::BitBtn1Click()
{
    const QString fajl = fajlparbeszed().megnyitas(
        this, {QStringLiteral("Cikktörzs import"), Edit1->text(), QStringLiteral("CSV file-ok (*.csv)"),
               QStringLiteral("csv")});
    if (fajl.isEmpty())
        return;
    QString szoveg;
    // Random bytes without a NUL would otherwise become rows of junk.
    SzovegFajl mod;
    mod.vezerloTilos = true;
    if (!szovegFajlBeolvas(fajl, &szoveg, this, &mod))
        return;
    Edit1->setText(fajl);
    SynEdit1->setText(szoveg);
    // Accented letters read in the wrong code page would go into the titles.
    if (mod.cp1250)
        StatusBar1->showMessage(
            QStringLiteral("A file nem UTF-8 kódolású, ezért Windows-1250 (közép-európai) kódolással lett beolvasva."));
    else
        StatusBar1->clearMessage();
}

// Imports the editor's text, not the file named in Edit1, so changes made after loading count. An
// empty text has no lines, and qMax keeps the bar's maximum from becoming -1.
void Tfrm_TetelImport::aImportExecute()
{
    const QString szoveg = SynEdit1->text();
    ProgressBar1->setRange(0, qMax(0, TetelImport::sorokSzama(szoveg) - 1));
    ProgressBar1->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TetelImport imp(data::db());
    const ImportEredmeny e = imp.importal(szoveg, [this](int kesz) { ProgressBar1->setValue(kesz); });
    QApplication::restoreOverrideCursor();
    ProgressBar1->setValue(0);
    // Does not depend on e.ok: an import that stopped at a row may have stored earlier ones, which
    // the caller must still show.
    if (e.beirt > 0 && frissult)
        frissult();
    if (!e.ok)
        HibaUzenet(QStringLiteral("%1\nA(z) %2. sor nem került be; betöltött tételek: %3.")
                       .arg(e.hiba)
                       .arg(e.hibasSor)
                       .arg(e.beirt),
                   this);
}

void ShowTetelImport(QWidget* owner, std::function<void()> frissult)
{
    Tfrm_TetelImport f(owner);
    f.frissult = std::move(frissult);
    // Centred on the desktop, not on the main window.
    if (QScreen* kepernyo = owner ? owner->screen() : QGuiApplication::primaryScreen())
        f.move(kepernyo->availableGeometry().center() - f.rect().center());
    f.exec();
}

} // namespace kz::tools
