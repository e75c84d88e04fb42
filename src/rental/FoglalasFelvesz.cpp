#include "rental/FoglalasFelvesz.h"

#include "data/Beall.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/HunRend.h"
#include "rental/Foglalas.h"
#include "rental/FoglalasUzenet.h"
#include "rental/Penztar.h"
#include "rental/TorzsUgyfel.h"
#include "seged/Fokusz.h"
#include "seged/Ora.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringListModel>
#include <QVBoxLayout>

namespace kz::rental {

using namespace kz::seged;

namespace {

// What the operator is told while placing a hold, in one place.
namespace szoveg {

const QString kBarmelyik = QStringLiteral("bármelyik");

QString nincsCim(const QString& cim)
{
    return QStringLiteral("Nincs ilyen című film a nyilvántartásban: %1").arg(cim);
}

QString bentVan(int azon, const QString& cim)
{
    return QStringLiteral("A foglalás rögzítve.\nA film egy példánya most bent van a boltban: %1 %2\n"
                          "Félretegyem most az ügyfélnek?")
        .arg(kodSzoveg(azon), cim);
}

QString nemTettekFelre(const QString& hiba)
{
    return hiba + QStringLiteral("\nA foglalás várakozik; a következő visszavett példányt kapja.");
}

} // namespace szoveg

bool olvas(QSqlQuery& q, const QSqlDatabase& d, QString* hiba)
{
    return q.exec() || olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), d));
}

// The first `n` titles beginning with `eleje` in one stretch of the name index.
bool cimekSzakaszban(const QString& eleje, const data::hun::PrefixRange& r, int n, QStringList* cimek, QString* hiba,
                     const QSqlDatabase& d)
{
    QStringList& l = *cimek;
    const QString& also = r.lower;
    const QString& felso = r.upper;
    // A digraph of the order can put titles that do not begin with the text
    // among those that do ("meccs" among the "mecs" ones), so the bounded
    // stretch of the index is read a page at a time and sifted here; without
    // an upper bound only a few pages are read.
    constexpr int kLap = 50;
    constexpr int kLapok = 20;
    QString utolso;
    for (int lap = 0; lap < kLapok && l.size() < n; ++lap) {
        // The first page from the lower bound (all titles for an empty
        // text), the next ones after the last title read.
        const bool kezdet = lap == 0 && also.isEmpty();
        QStringList feltetel{QStringLiteral("video_nev IS NOT NULL")};
        if (!kezdet)
            feltetel << (lap == 0 ? QStringLiteral("video_nev >= ?") : QStringLiteral("video_nev > ?"));
        if (!felso.isEmpty())
            feltetel << QStringLiteral("video_nev < ?");
        QSqlQuery q(d);
        q.prepare(QStringLiteral("SELECT DISTINCT video_nev FROM video WHERE %1 ORDER BY video_nev LIMIT %2")
                      .arg(feltetel.join(QStringLiteral(" AND ")))
                      .arg(kLap));
        if (!kezdet)
            q.addBindValue(lap == 0 ? also : utolso.isNull() ? QStringLiteral("") : utolso);
        if (!felso.isEmpty())
            q.addBindValue(felso);
        if (!olvas(q, d, hiba))
            return false;
        int sorok = 0;
        while (q.next() && l.size() < n) {
            ++sorok;
            utolso = q.value(0).toString();
            if (!utolso.isEmpty() && data::hun::startsWith(utolso, eleje))
                l << utolso;
        }
        q.finish();
        if (sorok < kLap)
            break;
    }
    return true;
}

} // namespace

bool cimekKezdettel(const QString& eleje, int n, QStringList* cimek, QString* hiba, QSqlDatabase d)
{
    // The titles beginning with the text lie in a few stretches of the name
    // index, one for each way its digraphs can be spelled; each stretch gives
    // its first titles, and their lists are merged in the order.
    QList<QStringList> reszek;
    for (const data::hun::PrefixRange& r : data::hun::prefixRanges(eleje)) {
        QStringList l;
        if (!cimekSzakaszban(eleje, r, n, &l, hiba, d))
            return false;
        reszek << l;
    }
    *cimek = data::hun::mergeInOrder(reszek, n);
    return true;
}

bool cimLetezik(const QString& cim, bool* van, QString* hiba, QSqlDatabase d)
{
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT video FROM video WHERE video_nev = ? LIMIT 1"));
    q.addBindValue(cim);
    if (!olvas(q, d, hiba))
        return false;
    *van = q.next();
    return true;
}

bool hordozok(QList<Hordozo>* lista, QString* hiba, QSqlDatabase d)
{
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT tipus, tipus_nev FROM tipus ORDER BY tipus_nev, tipus"));
    if (!olvas(q, d, hiba))
        return false;
    QList<Hordozo> l;
    while (q.next())
        l << Hordozo{q.value(0).toInt(), q.value(1).toString()};
    *lista = l;
    return true;
}

bool peldanyCime(int video, QString* videoNev, int* tipus, QString* hiba, QSqlDatabase d)
{
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT video_nev, tipus FROM video WHERE video = ?"));
    q.addBindValue(video);
    if (!olvas(q, d, hiba))
        return false;
    if (!q.next())
        return hibaval(hiba, QStringLiteral("A tétel nem található."));
    *videoNev = q.value(0).toString();
    *tipus = q.value(1).toInt();
    return true;
}

Tfrm_FoglalasFelvesz::Tfrm_FoglalasFelvesz(int ugyfel, const QString& ugyfelNev, QWidget* parent)
    : QDialog(parent), m_ugyfel(ugyfel), m_ugyfelNev(ugyfelNev)
{
    setObjectName(QStringLiteral("frm_FoglalasFelvesz"));
    setWindowTitle(QStringLiteral("Foglalás"));
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    l->addLayout(form);

    edtUgyfel = new QLineEdit(ugyfelNev, this);
    edtUgyfel->setObjectName(QStringLiteral("edtUgyfel"));
    edtUgyfel->setReadOnly(true);
    edtUgyfel->setFocusPolicy(Qt::NoFocus);
    edtCim = new QLineEdit(this);
    edtCim->setObjectName(QStringLiteral("edtCim"));
    edtCim->setMaxLength(100);
    // The list holds only the titles that begin with the text typed so far,
    // read afresh at each change: the register may hold millions of items.
    cimLista = new QStringListModel(this);
    cimKiegeszito = new QCompleter(cimLista, this);
    cimKiegeszito->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    cimKiegeszito->setMaxVisibleItems(kCimLista);
    edtCim->setCompleter(cimKiegeszito);
    cmbTipus = new QComboBox(this);
    cmbTipus->setObjectName(QStringLiteral("cmbTipus"));
    edtMegjegyzes = new QLineEdit(this);
    edtMegjegyzes->setObjectName(QStringLiteral("edtMegjegyzes"));
    edtMegjegyzes->setMaxLength(255);

    form->addRow(QStringLiteral("ügyfél"), edtUgyfel);
    form->addRow(QStringLiteral("cím"), edtCim);
    form->addRow(QStringLiteral("típus"), cmbTipus);
    form->addRow(QStringLiteral("megjegyzés"), edtMegjegyzes);
    okMegsemGombok(this, l, btnOK, btnMegsem);
    setTabOrder(edtCim, cmbTipus);
    setTabOrder(cmbTipus, edtMegjegyzes);
    setTabOrder(edtMegjegyzes, btnOK);
    setTabOrder(btnOK, btnMegsem);

    connect(edtCim, &QLineEdit::textEdited, this, &Tfrm_FoglalasFelvesz::edtCimChange);
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_FoglalasFelvesz::btnOKClick);
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(460);
    dialogusKonvencio(this);
    edtCim->setFocus();
}

bool Tfrm_FoglalasFelvesz::nyit(QString* hiba)
{
    QList<Hordozo> l;
    if (!hordozok(&l, hiba))
        return false;
    cmbTipus->clear();
    cmbTipus->addItem(szoveg::kBarmelyik, 0);
    for (const Hordozo& h : std::as_const(l))
        cmbTipus->addItem(h.nev, h.tipus);
    return true;
}

void Tfrm_FoglalasFelvesz::ajanl(const QString& videoNev, int tipus)
{
    edtCim->setText(videoNev);
    int i = cmbTipus->findData(tipus > 0 ? tipus : 0);
    if (i < 0) {
        // A copy whose medium the code table lacks: the hold keeps its code.
        cmbTipus->addItem(QString::number(tipus), tipus);
        i = cmbTipus->count() - 1;
    }
    cmbTipus->setCurrentIndex(i);
}

int Tfrm_FoglalasFelvesz::tipus() const { return qMax(0, cmbTipus->currentData().toInt()); }

void Tfrm_FoglalasFelvesz::edtCimChange(const QString& szoveg)
{
    QStringList l;
    QString hiba;
    // A failed look-up only leaves the list empty: OK reads the title again
    // and reports the failure there.
    if (!cimekKezdettel(szoveg, kCimLista, &l, &hiba))
        l.clear();
    cimLista->setStringList(l);
    if (l.isEmpty())
        cimKiegeszito->popup()->hide();
    else
        cimKiegeszito->complete();
}

void Tfrm_FoglalasFelvesz::btnOKClick()
{
    const QString cim = edtCim->text();
    QString hiba;
    if (!cim.trimmed().isEmpty()) {
        bool van = false;
        if (!cimLetezik(cim, &van, &hiba)) {
            HibaUzenet(hiba, this);
            return;
        }
        if (!van) {
            HibaUzenet(szoveg::nincsCim(cim), this);
            edtCim->setFocus();
            return;
        }
    }
    UjFoglalas f;
    f.ugyfel = m_ugyfel;
    f.videoNev = cim;
    f.tipus = tipus();
    f.megjegyzes = edtMegjegyzes->text();
    int kulcs = 0;
    BentPeldany bent;
    if (!foglal(f, &kulcs, &bent, &hiba)) {
        HibaUzenet(hiba, this);
        return;
    }
    m_foglalas = kulcs;
    if (bent.video > 0 && Kerdez(szoveg::bentVan(bent.azon, cim), QStringLiteral("Kérdés"), this)) {
        const int napok = data::bolt().foglalasnap;
        FelretettFoglalas f;
        if (felreteszMost(kulcs, bent.video, napok, &f, &hiba))
            felreteszJelez({f}, {}, this);
        else
            HibaUzenet(szoveg::nemTettekFelre(hiba), this);
    }
    accept();
}

bool ShowFoglalasFelvesz(int ugyfel, const QString& videoNev, int tipus, QWidget* owner)
{
    Tfrm_FoglalasFelvesz f(ugyfel, UgyfelNev(ugyfel), owner);
    QString hiba;
    if (!f.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return false;
    }
    f.ajanl(videoNev, tipus);
    return f.exec() == QDialog::Accepted && f.foglalas() > 0;
}

bool FoglalasTetelre(int video, QWidget* owner)
{
    QString cim;
    int tipus = 0;
    QString hiba;
    if (!peldanyCime(video, &cim, &tipus, &hiba)) {
        HibaUzenet(hiba, owner);
        return false;
    }
    const int ugyfel = ShowTorzsUgyfel(-1, true, owner);
    if (ugyfel <= 0)
        return false;
    return ShowFoglalasFelvesz(ugyfel, cim, tipus, owner);
}

} // namespace kz::rental
