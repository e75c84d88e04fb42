#pragma once
// Another counter's commits, heard by this one: the windows that show the
// shop's rows (the register, the customers, the cash book) read them again
// when the feed says the database changed elsewhere, as they do after their
// own commands. How a change is heard is the engine's (Engine::watch).

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

#include <memory>

namespace kz::data {

class Engine;

// Hears of the commits other connections make to one connection's database.
class ValtozasFigyelo : public QObject {
    Q_OBJECT
public:
    // Looks whether another connection committed since the last look (an
    // engine that is told of commits makes sure it is still listening).
    // Called about once a second, never while a write is open on `db`.
    virtual void nez(QSqlDatabase& db) = 0;

signals:
    void valtozott();
};

// The feed of the program's connection. It runs while something listens to
// valtozott(): it looks about once a second from the event loop, skips its
// look while a write transaction is open on the connection or the
// connection is lost, and says several changes heard at once once.
class Valtozasok final : public QObject {
    Q_OBJECT
public:
    static Valtozasok& egy();

    // Looks at once (the timer does the same).
    void nez();
    // The program's connection was (re)opened: while the feed runs, it
    // starts on the new connection at once, before any window reads on it.
    void kapcsolatNyilt();

    static constexpr int kIdokozMs = 1000;

signals:
    // The shop's data changed on another connection.
    void valtozott();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    Valtozasok();
    void figyelokIgazit();

    QTimer m_ido;
    std::unique_ptr<ValtozasFigyelo> m_figyelo;
    const Engine* m_engine = nullptr;
    bool m_fuggo = false;
};

// Tells the other connections of a change written on `db` outside a
// Tranzakcio (a row posted through a table model, a statement of the SQL
// window); inside an open transaction it is told with the commit.
void valtozasJelez(QSqlDatabase& db);

} // namespace kz::data
