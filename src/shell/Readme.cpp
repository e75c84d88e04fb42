/*
 * Shows a text compiled into the program's Qt resources in a read-only window run modally. The
 * constructor takes the whole text from szoveg() before the window appears.
 */
#include "shell/Readme.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Q_INIT_RESOURCE declares an external function, so it has to stand outside every namespace; used
// inside kz::shell it would fail to link.
static void initShellResource() { Q_INIT_RESOURCE(shell); }

namespace kz::shell {

QString Tfrm_Readme::szoveg()
{
    // The same text is installed beside the program (share/kazetor/Fontos.txt).
    initShellResource();
    QFile f(QStringLiteral(":/kazetor/Fontos.txt"));
    // A resource that cannot be opened gives an empty text, and the window then opens blank.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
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
