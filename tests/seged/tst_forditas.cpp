// Qt's own dialogs and buttons in Hungarian, as both programs set them up.
#include "seged/Forditas.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TstForditas : public QObject {
    Q_OBJECT
private slots:
    void qtDialogsSpeakHungarian()
    {
        // Must come before any widget is built, because the standard buttons and labels pick up
        // their texts when they are created.
        QVERIFY(kz::seged::magyarFelulet());
        QCOMPARE(QLocale().language(), QLocale::Hungarian);

        QDialogButtonBox gombok(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
        QCOMPARE(gombok.button(QDialogButtonBox::Cancel)->text(), QString("Mégse"));

        // The file dialog Qt draws itself (no desktop portal here).
        QFileDialog d;
        // A native dialog would have no Qt child widgets, and the lookups by object name below
        // would return null.
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(QFileDialog::ExistingFile);
        // Opening an existing file gives the accept button its "Open" role, which the check on
        // that button relies on.
        d.setAcceptMode(QFileDialog::AcceptOpen);
        const auto* doboz = d.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(doboz);
        QCOMPARE(doboz->button(QDialogButtonBox::Cancel)->text(), QString("Mégse"));
        // The "&" marks the keyboard shortcut letter and is part of the text a widget returns.
        QCOMPARE(doboz->button(QDialogButtonBox::Open)->text(), QString("&Megnyitás"));
        const auto* hol = d.findChild<QLabel*>("lookInLabel");
        QVERIFY(hol);
        QCOMPARE(hol->text(), QString("Keresés itt:"));
        const auto* nev = d.findChild<QLabel*>("fileNameLabel");
        QVERIFY(nev);
        QCOMPARE(nev->text(), QString("Fájl &neve:"));
    }
};

QTEST_MAIN(TstForditas)
#include "tst_forditas.moc"
