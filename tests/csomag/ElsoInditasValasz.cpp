// A Qt "generic" plugin the package test loads into the unpacked Kazetor
// (QT_QPA_GENERIC_PLUGINS=kazetorteszt): it answers the first-start dialog
// through its widgets (a new shop named "Csomag Teszt Videó", the password
// from KAZETOR_TESZT_JELSZO), waits for the main window to show the shop
// and its register, prints "KAZETOR-TESZT: OK" and closes the window. Any
// message box, or no end within a minute, ends the program with an error
// code.
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kBolt = QStringLiteral("Csomag Teszt Videó");

void vege(int kod, const QString& szoveg)
{
    std::fprintf(stderr, "KAZETOR-TESZT: %s\n", qPrintable(szoveg));
    std::fflush(stderr);
    std::_Exit(kod);
}

class Valaszolo : public QObject {
public:
    Valaszolo()
    {
        m_ido.start();
        auto* t = new QTimer(this);
        connect(t, &QTimer::timeout, this, &Valaszolo::nez);
        t->start(50);
    }

private:
    void nez()
    {
        if (m_ido.elapsed() > 60000) {
            QStringList l;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    l << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('/') + w->objectName();
            for (QWindow* a : QGuiApplication::topLevelWindows())
                if (a->isVisible())
                    l << QStringLiteral("ablak ") + a->objectName();
            vege(4, QStringLiteral("időtúllépés, állapot %1, látható ablakok: %2").arg(m_allapot).arg(l.join(", ")));
        }
        const auto ablakok = QApplication::topLevelWidgets();
        for (QWidget* w : ablakok) {
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible())
                vege(3, QStringLiteral("üzenet: ") + m->text());
        }
        for (QWidget* w : ablakok) {
            if (!w->isVisible())
                continue;
            if (m_allapot == 0 && w->objectName() == QLatin1String("frm_ElsoInditas")) {
                auto* uj = w->findChild<QRadioButton*>(QStringLiteral("rbUjBolt"));
                auto* nev = w->findChild<QLineEdit*>(QStringLiteral("EditNev"));
                auto* j1 = w->findChild<QLineEdit*>(QStringLiteral("EditJelszo"));
                auto* j2 = w->findChild<QLineEdit*>(QStringLiteral("EditJelszo2"));
                auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
                if (!uj || !nev || !j1 || !j2 || !ok)
                    vege(5, QStringLiteral("az első indítás ablakának mezői hiányoznak"));
                const QString jelszo = qEnvironmentVariable("KAZETOR_TESZT_JELSZO");
                uj->setChecked(true);
                nev->setText(kBolt);
                j1->setText(jelszo);
                j2->setText(jelszo);
                m_allapot = 1;
                std::fprintf(stderr, "KAZETOR-TESZT: első indítás ablaka megválaszolva\n");
                ok->click(); // returns once the dialog is done
                return;
            }
            if (m_allapot == 1 && w->objectName() == QLatin1String("frm_Main")) {
                if (w->windowTitle() != QStringLiteral("Kazetor: [") + kBolt + QStringLiteral("]"))
                    continue;
                auto* racs = w->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
                if (!racs || !racs->model())
                    vege(6, QStringLiteral("nincs nyilvántartás"));
                // Closed once the start has settled (the splash gone).
                if (!m_lathato.isValid())
                    m_lathato.start();
                if (m_lathato.elapsed() < 5000)
                    return;
                m_allapot = 2;
                std::printf("KAZETOR-TESZT: OK %s\n", qPrintable(w->windowTitle()));
                std::fflush(stdout);
                // Closed as the window manager closes it; the closing
                // sequence writes the INI and the program ends.
                w->windowHandle()->close();
                return;
            }
        }
    }

    QElapsedTimer m_ido;
    QElapsedTimer m_lathato;
    int m_allapot = 0;
};

} // namespace

class KazetorTesztPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "kazetorteszt.json")
public:
    QObject* create(const QString& kulcs, const QString&) override
    {
        if (kulcs.compare(QLatin1String("kazetorteszt"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new Valaszolo;
    }
};

#include "ElsoInditasValasz.moc"
