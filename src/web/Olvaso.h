#pragma once
// A connection of the web catalogue to the shop's database (one a worker
// thread, used on that thread alone), opened for reading alone when a
// request needs it and closed again once no request came for a moment, so
// that between requests the server holds nothing that keeps the
// maintenance tool from taking the database to itself. A connection found
// lost, or one a statement failed on, is closed, and the next request
// opens a new one.

#include "data/Kapcsolat.h"
#include "web/Katalogus.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace kz::web {

// How long an idle connection stays open: long enough for the next request
// of a customer browsing, well inside what the maintenance tool waits for
// other sessions to leave.
inline constexpr int kTetlenMs = 500;

class Olvaso final : public QObject {
    Q_OBJECT
public:
    explicit Olvaso(const data::Kapcsolat& k, const QString& nev = QStringLiteral("KazetorWeb"),
                    int tetlenMs = kTetlenMs, QObject* parent = nullptr);
    ~Olvaso() override;

    // The catalogue for one request; null when the database cannot be
    // opened now (`hiba` says why).
    Katalogus* kezd(QString* hiba);
    // The request is done: `rendben` false (a statement failed) closes the
    // connection at once.
    void vege(bool rendben);
    // Closes the connection now.
    void bezar();

    bool nyitva() const { return m_katalogus != nullptr; }
    const QString& nev() const { return m_nev; }

private:
    data::Kapcsolat m_kapcsolat;
    QString m_nev;
    QTimer m_tetlen;
    std::unique_ptr<Katalogus> m_katalogus;
};

} // namespace kz::web
