#pragma once
// Counts whose cost grows with a table, run on a connection of their own to
// the same database in a thread of their own, so that the thread of the
// windows never waits for them. A request is a query giving one number (or
// a few rows, such as a sample of keys);
// a newer request of the same kind replaces one not yet begun. The answers
// are announced by kesz(), queued to the owner's thread, and taken with
// atvesz(). The connection is open only while there is work, so it holds
// nothing (maintenance's exclusive hold) when idle.

#include "data/Kapcsolat.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QVariant>
#include <QWaitCondition>

class QThread;

namespace kz::data {

class HatterSzamlalo : public QObject {
    Q_OBJECT
public:
    struct Keres {
        int fajta = 0;   // the caller's kind of figure
        quint64 jel = 0; // the caller's mark, returned with the answer
        QString sql;
        QVariantList ertekek;
    };
    struct Valasz {
        int fajta = 0;
        quint64 jel = 0;
        bool ok = false;
        qint64 ertek = 0; // the first value of the first row
        QString hiba;
        QList<QVariantList> sorok; // every row, its values in order
    };

    explicit HatterSzamlalo(QObject* parent = nullptr);
    ~HatterSzamlalo() override;

    // Asks for a figure on the database `k` describes (with its password).
    void ker(const Kapcsolat& k, const Keres& r);
    // Forgets what is asked and not begun.
    void elvet();
    // Waits until every request made so far is answered.
    void bevar();
    // The answers come since the last call, oldest first.
    QList<Valasz> atvesz();

signals:
    void kesz();

private:
    void fut();

    QThread* m_szal = nullptr;
    QString m_nev;
    QMutex m_zar;
    QWaitCondition m_van;
    QWaitCondition m_ures;
    Kapcsolat m_kapcsolat;
    QList<Keres> m_varo;
    QList<Valasz> m_valaszok;
    bool m_fut = false;
    bool m_vege = false;
};

} // namespace kz::data
