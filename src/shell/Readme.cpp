#include "shell/Readme.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kz::shell {

QString Tfrm_Readme::szoveg()
{
    return QStringLiteral(
        "KAZETOR  V1.4.0.59  -  FONTOS INFORMÁCIÓK\n"
        "=========================================\n"
        "\n"
        "Első indítás\n"
        "------------\n"
        "Új adatbázisban egyetlen felhasználó van: \"rendszergazda\".\n"
        "Jelszavát az adatbázis létrehozásakor kell megadni; a telepítő\n"
        "egyszer kiírja. Ha a Beállítások között a belépés be van\n"
        "kapcsolva, a program indításkor ezzel a névvel és jelszóval\n"
        "lehet belépni. Az első belépés után érdemes minden kezelőnek\n"
        "saját felhasználót felvenni (Rendszer / Felhasználók).\n"
        "\n"
        "A felhasználónév és a jelszó megkülönbözteti a kis- és\n"
        "nagybetűket: \"Anna\" és \"anna\" két különböző név.\n"
        "\n"
        "Szükséges hardver és szoftver\n"
        "-----------------------------\n"
        "- személyi számítógép, legalább 2 GB memória,\n"
        "  200 MB szabad lemezterület az adatoknak és archívumoknak;\n"
        "- legalább 1024 x 768 képpontos képernyő;\n"
        "- Linux asztali környezet (Qt 6) vagy Windows;\n"
        "- nyomtató a kölcsönzési bizonylatokhoz és listákhoz;\n"
        "- vonalkódolvasó (billentyűzetként működő, EAN-8),\n"
        "  a vonalkódos címkékhez (nem kötelező).\n"
        "\n"
        "Hálózat\n"
        "-------\n"
        "A program egy munkaállomásos használatra készült. Hálózati\n"
        "használat (több gép egy adatmappán) a szállított formában\n"
        "nem támogatott.\n"
        "\n"
        "Több példány egy gépen\n"
        "----------------------\n"
        "Egy számítógépen több, egymástól független példány is futhat,\n"
        "ha mindegyik a saját mappájába van telepítve. Minden példánynak\n"
        "saját Kazetor.ini fájlja és saját adatmappája (Data) van, így\n"
        "például két bolt adatai külön kezelhetők.\n"
        "\n"
        "Adatmentés\n"
        "----------\n"
        "Az adatbázist rendszeresen archiválja (Rendszer / Adatbázis\n"
        "archiválás). Ha az utolsó archiválás 5 napnál régebbi, a\n"
        "program kilépéskor felajánlja.\n");
}

Tfrm_Readme::Tfrm_Readme(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Readme"));
    setWindowTitle(QStringLiteral("Fontos információk"));
    setSizeGripEnabled(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFont(QStringLiteral("Courier New"), 10));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(szoveg());
    lay->addWidget(Memo1);
    resize(560, 480);
}

void ShowReadme(QWidget* owner)
{
    Tfrm_Readme f(owner);
    f.exec();
}

} // namespace kz::shell
