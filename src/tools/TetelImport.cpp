#include "tools/TetelImport.h"

#include "data/Adatbazis.h"
#include "data/Cp1250.h"
#include "data/Ertek.h"
#include "data/Schema.h"
#include "shell/Fokusz.h"
#include "shell/Ora.h"
#include "shell/Parbeszed.h"
#include "shell/Seged.h"
#include "tools/SQL.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace kz {

namespace {

// Blanks and control characters off both ends, as the Windows Trim does.
QString vag(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

int meret(const char* mezo)
{
    const data::Field* f = data::table(QStringLiteral("video"))->field(QString::fromLatin1(mezo));
    return f ? f->size : 0;
}

} // namespace

TetelImport::TetelImport(QSqlDatabase db) : m_db(std::move(db)) {}

QStringList TetelImport::sorok(const QString& szoveg)
{
    QStringList out;
    qsizetype kezd = 0;
    const qsizetype n = szoveg.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = szoveg.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        out << szoveg.mid(kezd, i - kezd);
        if (c == QLatin1Char('\r') && i + 1 < n && szoveg.at(i + 1) == QLatin1Char('\n'))
            ++i;
        kezd = i + 1;
    }
    if (kezd < n)
        out << szoveg.mid(kezd);
    return out;
}

QString TetelImport::fajlSzoveg(const QByteArray& tartalom)
{
    QString s = data::cp1250::decodeAuto(tartalom);
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

bool TetelImport::binaris(const QByteArray& tartalom) { return tartalom.contains('\0'); }

ImportEredmeny TetelImport::importal(const QString& szoveg, const std::function<void(int)>& halad)
{
    ImportEredmeny e;
    const QStringList s = sorok(szoveg);
    if (s.size() < 2)
        return e;

    static const int nevMeret = meret("video_nev");
    static const int szovegMeret = meret("szoveg");
    const QVariant ma = data::dbDate(ora::ma());

    QSqlQuery q(m_db);
    const bool kesz = q.prepare(QStringLiteral(
        "INSERT INTO video (azon, tipus, arkat, video_nev, szoveg, mufaj, beszar,"
        " kint, torolve, dat_besz, kolcsonozve, kolcsid)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, 'N', 'N', ?, 0, 0)"));
    if (!kesz) {
        e.ok = false;
        e.hibasSor = 2;
        e.hiba = q.lastError().text();
        return e;
    }

    int i = 1;
    while (i < s.size() && e.ok) {
        data::Tranzakcio t(m_db);
        if (!t.ok()) {
            e.ok = false;
            e.hibasSor = i + 1;
            e.hiba = t.hiba();
            break;
        }
        int koteg = 0;
        const int vege = qMin<int>(s.size(), i + kKotegMeret);
        for (; i < vege; ++i) {
            const QString& sor = s.at(i);
            const QChar sep(QLatin1Char(';'));
            q.bindValue(0, SzovegEgesz(Mezo(sep, sor, 1)));
            q.bindValue(1, SzovegEgesz(Mezo(sep, sor, 2)));
            q.bindValue(2, SzovegEgesz(Mezo(sep, sor, 3)));
            q.bindValue(3, vag(Mezo(sep, sor, 4)).left(nevMeret));
            q.bindValue(4, vag(Mezo(sep, sor, 5)).left(szovegMeret));
            q.bindValue(5, SzovegEgesz(Mezo(sep, sor, 6)));
            q.bindValue(6, SzovegValos(Mezo(sep, sor, 7)));
            q.bindValue(7, ma);
            if (!q.exec()) {
                e.ok = false;
                e.hibasSor = i + 1;
                e.hiba = q.lastError().text();
                break;
            }
            ++koteg;
            if (halad)
                halad(i);
        }
        // A failed statement undoes only itself, so the rows before it are kept.
        if (t.commit()) {
            e.beirt += koteg;
        } else if (e.ok) {
            e.ok = false;
            e.hibasSor = i + 1;
            e.hiba = t.hiba();
        }
    }
    return e;
}

// ---------------------------------------------------------------------------

QString Tfrm_TetelImport::mintaAdat()
{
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
    resize(720, 520);
    setFixedSize(size());

    dialogusKonvencio(this);
}

void Tfrm_TetelImport::BitBtn1Click()
{
    const QString fajl = fajlparbeszed().megnyitas(
        this, {QStringLiteral("Cikktörzs import"), Edit1->text(), QStringLiteral("CSV file-ok (*.csv)"),
               QStringLiteral("csv")});
    if (fajl.isEmpty())
        return;
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly)) {
        HibaUzenet(f.errorString(), this);
        return;
    }
    const QByteArray tartalom = f.readAll();
    if (TetelImport::binaris(tartalom)) {
        HibaUzenet(QStringLiteral("A kiválasztott file nem szöveges állomány:\n") + fajl, this);
        return;
    }
    Edit1->setText(fajl);
    SynEdit1->setText(TetelImport::fajlSzoveg(tartalom));
}

void Tfrm_TetelImport::aImportExecute()
{
    const QString szoveg = SynEdit1->text();
    const int n = TetelImport::sorok(szoveg).size();
    ProgressBar1->setRange(0, qMax(0, n - 1));
    ProgressBar1->setValue(0);
    const int lepes = qMax(1, n / 100);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TetelImport imp(data::db());
    const ImportEredmeny e = imp.importal(szoveg, [&](int kesz) {
        if (kesz % lepes == 0)
            ProgressBar1->setValue(kesz);
    });
    QApplication::restoreOverrideCursor();
    ProgressBar1->setValue(0);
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
    f.exec();
}

} // namespace kz
