#pragma once
// The item register as a window over the `video` table: only a few screens
// of rows around the current item are held, fetched with indexed keyset
// queries, so opening, searching and moving cost the same on a hundred items
// as on a million. The grid's scroll bar is the register's own and shows the
// position in the whole (filtered) table; the figures behind it grow with
// the table, so they are counted on a connection of their own in the
// background and the window goes on at once.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>
#include <QVector>

class QScrollBar;
class QTimer;

namespace kz::data {
class HatterSzamlalo;
}

namespace kz::items {

class VideoTabla : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Sorrend { Kod, Cim };
    enum Oszlop { OKint, OAzon, OCim, OTipus, OArkat, ODatKi, OIdoKi, ODatVk, OIdoVk, OUgyfel, OKolcs, OszlopSzam };
    enum Szerep { LejartSzerep = Qt::UserRole + 1, VideoSzerep, KintSzerep };
    // The background of a copy set aside for a hold.
    static QColor felretettSzin();

    explicit VideoTabla(QObject* parent = nullptr);
    ~VideoTabla() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    Sorrend sorrend() const { return m_sorrend; }
    bool szuro() const { return m_szuro; }
    // Both re-read the register from its first row.
    void setSorrend(Sorrend s);
    void setSzuro(bool csakKint);

    // Opens the register at its first row; false with the error text.
    bool nyit();
    void bezar();
    bool nyitva() const { return m_nyitva; }
    const QString& hiba() const { return m_hiba; }

    int video(int sor) const;
    int sorOf(int video) const; // -1 when not in the window

    // Seeks: the `video` key of the first matching row in the current order
    // and filter, 0 when none; `kulcs` receives the row's value of the order.
    int keresKod(qint64 azon, QVariant* kulcs = nullptr) const;
    int keresCim(const QString& eleje, QVariant* kulcs = nullptr) const;
    // Rows the last title seek read looking for the first title that begins
    // with the text (for tests and benches: a few, however big the shop).
    int keresOlvasott() const { return m_keresOlvasott; }

    // Fills the window with about a screen around `video`, which gets half a
    // screen above it; false when the filter hides it. With `kulcs` (the
    // row's value of the order, as a seek gave it) the row is not read first.
    bool horgony(int video);
    bool horgony(int video, const QVariant& kulcs);
    // Fills the window from the `n`-th row (from 0) of the whole order.
    void ugrik(qint64 n);
    // The window at the very start / end of the order.
    void elso();
    void utolso();
    // Slides the window by one fetch; the number of rows added.
    int elore();
    int hatra();
    bool elejen() const { return m_elejen; }
    bool vegen() const { return m_vegen; }

    // Rows of the whole filtered table, and the position of the window's
    // first row in it. Neither waits for a count: what is not known yet is
    // asked of the background and pozicioSzamolva() tells when it came.
    // Until then osszes() gives an estimate (the last count, or the
    // engine's figure) and kezdoPozicio() -1.
    qint64 osszes();
    qint64 kezdoPozicio();
    // The position of the window's first row, exact when counted, else
    // estimated from a sample of keys of the current order (taken in the
    // background and taken again once edits or the count's growth made it
    // stale); -1 while there is neither. Costs nothing that grows with the
    // table and asks for no exact count.
    qint64 kezdoBecsles();
    // True when both figures above are exact.
    bool pozicioIsmert() const { return !m_nyitva || (m_osszes >= 0 && (m_kezdo >= 0 || m_sorok.isEmpty())); }
    // Waits for both figures to be counted (for a printout, and for tests).
    void pontosit();
    // The table changed behind the window: count again when asked.
    void ervenytelenit();

    // Reads the rows held again where they stand, for a change made on
    // another counter: true when the same items came back in the same order
    // (their values renewed in place, so the grid keeps its current row and
    // scroll); false when items came, went or moved, and the caller anchors
    // the window anew.
    bool ujraOlvasHelyben();

    // Rows fetched at a time.
    int darab() const { return m_darab; }
    void setDarab(int n) { m_darab = n; }
    // Rows the grid shows at once; a seek fetches about this many.
    int kepernyo() const { return m_kepernyo; }
    void setKepernyo(int n) { m_kepernyo = qMax(1, n); }

signals:
    // An exact figure of osszes() or kezdoPozicio() came from the background.
    void pozicioSzamolva();

private:
    struct Sor {
        QVariant mezo[OszlopSzam];
        int video = 0;
        QVariant kulcs; // the order's key value (azon or video_nev)
        QVariant felretettNev; // the hold's customer; NULL: set aside for no one
        QVariant felretettHatarido;
    };
    QString kulcsOszlop() const;
    QString szuroFeltetel() const;
    // Rows after (elore) or before the position (kulcs, video); `kezdet` means
    // from the very start (elore) or end (hatra) of the order.
    QVector<Sor> lekeres(bool elore, bool kezdet, const QVariant& kulcs, int video, bool zart, int n) const;
    QVector<Sor> futtat(const QString& feltetel, const QVariantList& ertekek, bool novekvo, int n,
                        qint64 offset = -1) const;
    void csere(QVector<Sor> sorok, bool elejen, bool vegen, qint64 kezdo);
    // The prepared statement of `sql`, kept for reuse; null with m_hiba set.
    QSqlQuery* lekerdezes(const QString& sql) const;
    // Asks the background for the figures not known; takes its answers.
    void osszesKer();
    void kezdoKer();
    void valaszok();
    // Counts asked before the table or the filter changed are void.
    void szamlalasElavul();
    // Asks the background for a sample of keys when there is none for the
    // current order and filter, or the one there is has gone stale.
    void mintaKer();
    // The sample's rows before the key (kulcs, video) in the current order.
    qint64 mintaElott(const QVariant& kulcs, int video) const;
    // The sample belongs to another order or filter, or to another database.
    void mintaElvet();

    QVector<Sor> m_sorok;
    Sorrend m_sorrend = Kod;
    bool m_szuro = false;
    bool m_nyitva = false;
    bool m_elejen = true;
    bool m_vegen = true;
    qint64 m_osszes = -1;
    qint64 m_osszesBecsles = -1;
    qint64 m_kezdo = -1;
    data::HatterSzamlalo* m_szamlalo = nullptr;
    // Marks of the states the counts asked for belong to: an answer for
    // another is dropped.
    quint64 m_osszesJel = 0;
    quint64 m_kezdoJel = 0;
    bool m_osszesKert = false;
    int m_kezdoHorgony = 0; // the row whose position is being counted
    // The sample of keys: (order value, video) in the current order, spread
    // evenly over the item keys. Its mark changes with the order and the
    // filter; a stale one is still used until the new one comes.
    struct MintaKulcs {
        QVariant kulcs;
        int video = 0;
    };
    QVector<MintaKulcs> m_minta;
    quint64 m_mintaJel = 0;
    bool m_mintaVan = false;
    bool m_mintaElavult = false;
    bool m_mintaKert = false;
    qint64 m_mintaOsszes = -1; // the count when it was taken
    int m_mintaOta = 0;        // changes to the table since
    int m_darab = 60;
    int m_kepernyo = 30;
    mutable QString m_hiba;
    mutable int m_keresOlvasott = 0;
    mutable QHash<QString, QSqlQuery> m_kesz;
};

// Paints the status pictures and the overdue colours (a set-aside copy's
// background comes from the model).
// A cell costs the style three layouts of its text at every paint; under the
// styles that draw an item as the common style does (its background, then
// one line of text) the cell is drawn here the same way, each text laid out
// once and kept, so a repaint lays out only the texts it has not drawn yet.
class VideoRajzolo : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~VideoRajzolo() override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Szedes;
    // Draws the cell (its background and one line of text) as the style
    // would; false, having drawn nothing, where the style must draw it.
    bool gyorsan(QPainter* p, const QStyleOptionViewItem& opt) const;
    // The text laid out for a line of `szeles` pixels, elided as the style
    // elides it; null when it is not one line.
    const Szedes* szedes(const QStyleOptionViewItem& opt, int szeles) const;

    struct SzedesKulcs {
        QString szoveg;
        int szeles;
        int igazitas;
        int elhagyas;
        bool operator==(const SzedesKulcs& o) const
        {
            return szeles == o.szeles && igazitas == o.igazitas && elhagyas == o.elhagyas && szoveg == o.szoveg;
        }
        friend size_t qHash(const SzedesKulcs& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.szoveg, k.szeles, k.igazitas, k.elhagyas);
        }
    };
    mutable QHash<SzedesKulcs, Szedes*> m_szedesek;
    mutable QFont m_betu;
};

// The register grid: read only, whole-row selection, its scroll bar drawn
// from the register's position instead of the rows held.
class VideoRacs : public QTableView {
    Q_OBJECT
public:
    explicit VideoRacs(QWidget* parent = nullptr);
    void setTabla(VideoTabla* t);
    VideoTabla* tabla() const { return m_tabla; }
    void setGorgeto(QScrollBar* s);

    // Makes the window row `sor` current and visible.
    void aktival(int sor);
    // Re-reads the scroll bar position (counting later, when the event loop is idle).
    void gorgetoIgazit();

signals:
    void aktualisValtozott();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Fetches rows so that `elotte` rows above and `utana` below the
    // current one are held.
    void helyBiztosit(int elotte, int utana);
    // Reads rows until the screen from its top row down is filled.
    void kepernyoToltes();
    void toltesKer();
    // Sets the bar; `pontos` also asks for the exact position, else the bar
    // takes the estimate alone.
    void gorgetoSzamol(bool pontos);
    void gorgetoMuvelet(int muvelet);
    void gorgetoElengedve();
    int lathatoSorok() const;

    VideoTabla* m_tabla = nullptr;
    QScrollBar* m_gorgeto = nullptr;
    QTimer* m_igazito = nullptr;
    QTimer* m_becslo = nullptr;
    bool m_szelKert = false;
    bool m_csuszik = false;
};

} // namespace kz::items
