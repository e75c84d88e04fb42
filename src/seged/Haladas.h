#pragma once
// The progress of a long job (laying out or printing many pages, an export,
// an archive, a maintenance step). A window with a bar and a "Mégsem" button
// appears when the job still runs after half a second; the job calls lep()
// as it goes, and when lep() returns false the operator pressed "Mégsem": the
// job stops and takes back what it began, so nothing is left half-written.
// The window passes through a seam, so tests can cancel at a chosen step.

#include <QString>

#include <memory>

class QWidget;

namespace kz::seged {

// One shown progress: the seam's side.
class HaladasAblak {
public:
    virtual ~HaladasAblak() = default;
    // The job's state; `osszes` 0 means an unknown amount.
    virtual void frissit(const QString& szoveg, qint64 kesz, qint64 osszes) = 0;
    // True once the operator pressed "Mégsem".
    virtual bool megszakitva() = 0;
};

class Haladaskezelo {
public:
    virtual ~Haladaskezelo() = default;
    virtual std::unique_ptr<HaladasAblak> nyit(const QString& cim, QWidget* owner) = 0;
};

// The seam in effect; a null argument restores the real window.
Haladaskezelo& haladaskezelo();
void setHaladaskezelo(Haladaskezelo* k);

// How long a job runs before its window appears, ms.
inline constexpr int kHaladasKesleltetes = 500;

class Haladas {
public:
    Haladas(const QString& cim, qint64 osszes = 0, QWidget* owner = nullptr);
    ~Haladas();
    Haladas(const Haladas&) = delete;
    Haladas& operator=(const Haladas&) = delete;

    void setOsszes(qint64 osszes);
    void setSzoveg(const QString& szoveg);
    // The job is at `kesz` of the total. False when it is to stop.
    bool lep(qint64 kesz);
    // True once "Mégsem" was pressed (stays true).
    bool megszakitva() const { return m_megszakitva; }

private:
    std::unique_ptr<HaladasAblak> m_ablak;
    QString m_szoveg;
    qint64 m_osszes = 0;
    bool m_megszakitva = false;
};

} // namespace kz::seged
