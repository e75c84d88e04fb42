/*
 * Asks for one number in a small modal dialog. SzamBeker() fills in the prompt and the starting
 * value and runs the dialog; aElfogadExecute() parses the text and closes the dialog only when it
 * holds a number, which SzamBeker() then copies to the caller. The key filter merely keeps wrong
 * characters from being typed; the parsing decides what is accepted.
 */
#include "seged/Inp.h"

#include "seged/Fokusz.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kz::seged {

Tfrm_Inp::Tfrm_Inp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Inp"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight);
    Edit1->setFixedWidth(221);
    Edit1->installEventFilter(this);
    OkMegsem m;
    m.okNev = QStringLiteral("Button1");
    m.megsemNev = QStringLiteral("Button2");
    m.okAlapertelmezett = m.megsemElvet = true;
    QHBoxLayout* gombok = okMegsemGombok(this, Button1, Button2, m);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(Edit1);
    l->addLayout(gombok);
    // Ties the window to the size its contents need, so it follows the length of the prompt and
    // cannot be resized by hand.
    l->setSizeConstraint(QLayout::SetFixedSize);

    auto* aElfogad = new QAction(QStringLiteral("Elfogad"), this);
    aElfogad->setObjectName(QStringLiteral("aElfogad"));
    // Qt tells the main Enter (Key_Return) from the keypad's (Key_Enter), so both are listed.
    aElfogad->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addAction(aElfogad);
    auto* aMegsem = new QAction(QStringLiteral("Mégsem"), this);
    aMegsem->setObjectName(QStringLiteral("aMegsem"));
    aMegsem->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(aMegsem);
    connect(aElfogad, &QAction::triggered, this, &Tfrm_Inp::aElfogadExecute);
    connect(Button1, &QPushButton::clicked, this, &Tfrm_Inp::aElfogadExecute);
    connect(aMegsem, &QAction::triggered, this, &QDialog::reject);
    fokuszSzin(Edit1);
}

void Tfrm_Inp::aElfogadExecute()
{
    bool ok = false;
    // Parses by the default locale: under the Hungarian one "12,5" gives 12.5. An empty field or a
    // text such as "1-2" fails, and the dialog stays open after the message.
    const double d = QLocale().toDouble(SzokozTorol(Edit1->text()), &ok);
    // Infinity and NaN are refused too, so `ertek` is always finite after acceptance.
    if (!ok || !std::isfinite(d)) {
        HibaUzenet(QStringLiteral("Nem megfelelő érték."), this);
        return;
    }
    ertek = d;
    accept();
}

bool Tfrm_Inp::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit1 && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Only single printable characters are judged. Backspace, the arrows and shortcuts such as
        // Ctrl+V produce no printable text and pass; pasted text therefore skips this filter and
        // is checked on acceptance.
        if (t.size() == 1 && t.at(0).isPrint()) {
            const QChar c = t.at(0);
            if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(',') && c != QLatin1Char('-'))
                return true; // discarded
        }
    }
    return QDialog::eventFilter(o, e);
}

bool SzamBeker(const QString& cim, const QString& prompt, double& ertek, QWidget* owner)
{
    Tfrm_Inp f(owner);
    f.setWindowTitle(cim);
    f.Label1->setText(prompt);
    f.Edit1->setText(SzamSzoveg(ertek));
    f.Edit1->setFocus();
    // The caller's `ertek` is written only after acceptance, so cancelling leaves it as it was.
    if (f.exec() != QDialog::Accepted)
        return false;
    ertek = f.ertek;
    return true;
}

} // namespace kz::seged
