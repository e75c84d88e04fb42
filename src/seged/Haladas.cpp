#include "seged/Haladas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include <algorithm>
#include <limits>

namespace kz::seged {

namespace {

// Qt's progress dialog, shown by us (not by its own timer, which the job's
// loop would not let run) once the job is older than the delay.
class QtHaladasAblak final : public HaladasAblak {
public:
    QtHaladasAblak(const QString& cim, QWidget* owner)
    {
        m_dlg = new QProgressDialog(owner);
        m_dlg->setWindowTitle(cim);
        m_dlg->setObjectName(QStringLiteral("frm_Haladas"));
        m_dlg->setLabelText(cim);
        m_dlg->setCancelButtonText(QStringLiteral("Mégsem"));
        m_dlg->setWindowModality(Qt::ApplicationModal);
        m_dlg->setMinimumDuration(std::numeric_limits<int>::max());
        m_dlg->setAutoClose(false);
        m_dlg->setAutoReset(false);
        m_dlg->setMinimumWidth(360);
        m_dlg->hide();
        m_ido.start();
    }
    ~QtHaladasAblak() override
    {
        if (m_dlg) {
            m_dlg->hide();
            delete m_dlg;
        }
    }

    void frissit(const QString& szoveg, qint64 kesz, qint64 osszes) override
    {
        if (!m_dlg)
            return;
        // A few refreshes a second: the job's own speed is what counts.
        if (m_frissitve.isValid() && m_frissitve.elapsed() < 40)
            return;
        m_frissitve.start();
        if (!szoveg.isEmpty())
            m_dlg->setLabelText(szoveg);
        // The bar counts to at most int's range: large totals are scaled.
        const int max = osszes > 0 ? 1000 : 0;
        if (m_dlg->maximum() != max)
            m_dlg->setRange(0, max);
        if (max > 0)
            m_dlg->setValue(int(std::clamp<qint64>(kesz * 1000 / osszes, 0, 1000)));
        if (!m_dlg->isVisible() && m_ido.elapsed() >= kHaladasKesleltetes)
            m_dlg->show();
        if (m_dlg->isVisible())
            QCoreApplication::processEvents();
    }

    bool megszakitva() override { return m_dlg && m_dlg->wasCanceled(); }

private:
    QPointer<QProgressDialog> m_dlg;
    QElapsedTimer m_ido;
    QElapsedTimer m_frissitve;
};

class QtHaladaskezelo final : public Haladaskezelo {
public:
    std::unique_ptr<HaladasAblak> nyit(const QString& cim, QWidget* owner) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr; // no windows in a program without widgets
        return std::make_unique<QtHaladasAblak>(cim, owner);
    }
};

Haladaskezelo* g_kezelo = nullptr;

} // namespace

Haladaskezelo& haladaskezelo()
{
    static QtHaladaskezelo qt;
    return g_kezelo ? *g_kezelo : qt;
}

void setHaladaskezelo(Haladaskezelo* k) { g_kezelo = k; }

Haladas::Haladas(const QString& cim, qint64 osszes, QWidget* owner)
    : m_ablak(haladaskezelo().nyit(cim, owner)), m_osszes(osszes)
{
}

Haladas::~Haladas() = default;

void Haladas::setOsszes(qint64 osszes) { m_osszes = osszes; }

void Haladas::setSzoveg(const QString& szoveg) { m_szoveg = szoveg; }

bool Haladas::lep(qint64 kesz)
{
    if (m_megszakitva)
        return false;
    if (m_ablak) {
        m_ablak->frissit(m_szoveg, kesz, m_osszes);
        m_megszakitva = m_ablak->megszakitva();
    }
    return !m_megszakitva;
}

} // namespace kz::seged
