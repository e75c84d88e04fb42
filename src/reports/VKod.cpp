/*
 * Fills the `vkod` table with a range of five-digit codes and hands it to the label report.
 * Buttons and shortcuts run the same actions; printing and preview differ only in the flag passed
 * to `nyomtatas`, which refills the table first and calls the report only if that succeeded. The
 * table is thus the link between dialog and report. The checkbox is loaded from the settings
 * before the dialog runs and stored back afterwards.
 */
#include "reports/VKod.h"

#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Helyreallitas.h"
#include "reports/rptVKod.h"
#include "seged/Fokusz.h"
#include "seged/Seged.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace kz::reports {

using namespace kz::seged;

bool vkodFeltolt(qint64 tol, qint64 ig, QString* hiba)
{
    kz::data::Tranzakcio t;
    QSqlQuery q(kz::data::db());
    bool ok = t.ok() && q.exec(QStringLiteral("DELETE FROM vkod"));
    // An empty range skips the inserts but still commits the delete, so the call succeeds and
    // leaves the table empty.
    if (ok && ig >= tol) {
        ok = q.prepare(QStringLiteral("INSERT INTO vkod (azon) VALUES (?)"));
        for (qint64 n = tol; ok && n <= ig; ++n) {
            // Pads to at least five digits: 7 becomes "00007", while 123456 keeps its six.
            q.bindValue(0, QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')));
            ok = q.exec();
        }
    }
    // If the transaction never opened, no statement ran and `q` has no error to report, so the
    // text comes from `t`.
    QString uzenet = t.ok() ? data::hibaSzoveg(q.lastError()) : t.hiba();
    if (ok && !t.commit()) {
        // `q` still holds the last insert, which succeeded.
        ok = false;
        uzenet = t.hiba();
    }
    if (!ok && hiba)
        *hiba = uzenet;
    return ok;
}

Tfrm_VKod::Tfrm_VKod(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_VKod"));
    setWindowTitle(QStringLiteral("Vonalkód nyomtatás"));
    CheckBox1 = new QCheckBox(QStringLiteral("A kód számmal is kiírva"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto* info = new QLabel(QStringLiteral("Számmal: 119db; szám nélkül: 168db"), this);
    Edit1 = new QLineEdit(QStringLiteral("00001"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(QStringLiteral("00119"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));

    auto akcio = [this](const char* nev, const QString& felirat, const QKeySequence& gyors) {
        auto* a = new QAction(felirat, this);
        a->setObjectName(QString::fromLatin1(nev));
        a->setToolTip(felirat);
        a->setStatusTip(felirat);
        a->setShortcut(gyors);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    aNyomtat = akcio("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P));
    aNyomtatKep = akcio("aNyomtatKep", QStringLiteral("Nyomtatási kép"), QKeySequence(Qt::CTRL | Qt::Key_K));
    aBezar = akcio("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    connect(aNyomtat, &QAction::triggered, this, [this] { nyomtatas(true); });
    connect(aNyomtatKep, &QAction::triggered, this, [this] { nyomtatas(false); });
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);

    // A click goes through the action, so button and shortcut cannot drift apart.
    auto gomb = [this](QAction* a, const char* nev) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(QString::fromLatin1(nev));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit field
        // could then press one.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        return b;
    };
    btnNyomtat = gomb(aNyomtat, "btnNyomtat");
    btnNyomtatKep = gomb(aNyomtatKep, "btnNyomtatKep");
    btnBezar = gomb(aBezar, "btnBezar");

    auto* urlap = new QFormLayout;
    urlap->addRow(QStringLiteral("azonosítótól"), Edit1);
    urlap->addRow(QStringLiteral("azonosítóig"), Edit2);
    auto* gombok = new QHBoxLayout;
    gombok->addWidget(btnNyomtat);
    gombok->addWidget(btnNyomtatKep);
    gombok->addStretch();
    gombok->addWidget(btnBezar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(CheckBox1);
    l->addWidget(info);
    l->addLayout(urlap);
    l->addLayout(gombok);
    dialogusKonvencio(this);
}

bool Tfrm_VKod::vkodFeltolt()
{
    // Parsing is in base 10, so "00119" is 119 and leading zeros do no harm.
    bool okTol = false, okIg = false;
    const qint64 tol = Edit1->text().trimmed().toLongLong(&okTol);
    const qint64 ig = Edit2->text().trimmed().toLongLong(&okIg);
    if (!okTol || !okIg) {
        // The member function hides the free one of the same name, hence the `reports::`. The
        // range 1 to 0 holds no code, so this only empties the table.
        reports::vkodFeltolt(1, 0); // the table is emptied before the bounds are read
        const QString rossz = okTol ? Edit2->text() : Edit1->text();
        HibaUzenet(QStringLiteral("'%1' nem érvényes egész szám.").arg(rossz), this);
        return false;
    }
    // A slip of the finger in a bound can mean millions of labels.
    const qint64 darab = ig >= tol ? ig - tol + 1 : 0;
    // 1 to 5000 gives 5000 labels and passes unasked; 1 to 5001 asks. Declining leaves the table
    // as it was, since nothing has been deleted yet.
    if (darab > kCimkeKerdesFelett
        && !Kerdez(QStringLiteral("Valóban nyomtasson %1 címkét?").arg(darab), QStringLiteral("Megerősítés"), this))
        return false;
    QString hiba;
    if (!reports::vkodFeltolt(tol, ig, &hiba)) {
        HibaUzenet(QStringLiteral("Hiba: ") + hiba, this);
        return false;
    }
    return true;
}

void Tfrm_VKod::nyomtatas(bool nyomtat)
{
    // A reversed range also counts as success, so the report is then called with an empty table.
    if (vkodFeltolt())
        PrintRptVKod(CheckBox1->isChecked(), nyomtat, this);
}

void ShowVKod(QWidget* owner)
{
    Tfrm_VKod f(owner);
    f.CheckBox1->setChecked(data::ini().VK_Kazetor);
    f.exec();
    // Read again after the dialog closes, so that only the checkbox value changes in the settings
    // as they now stand. It is stored however the dialog was closed, Escape included.
    data::IniErtekek e = data::ini();
    e.VK_Kazetor = f.CheckBox1->isChecked();
    data::iniBeallit(e);
}

} // namespace kz::reports
