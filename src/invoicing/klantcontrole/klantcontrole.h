#pragma once
// "Consistentie controle klanten TOVRA / LUM": compares the customers with
// those of the bookkeeping program in its company folder, lists (on screen
// or printed, landscape) every customer missing there or with another
// postcode or town, and with "LUM bijwerken" writes them there
// (klantcontroleregels.h).

#include "core/vensters/venster.h"
#include "invoicing/klantcontrole/klantcontroleregels.h"
#include "platform/report/cursor.h"
#include "platform/report/report.h"

#include <memory>

class QProgressBar;
class QPushButton;
class QRadioButton;

namespace db {
class Database;
class Table;
} // namespace db

class TConsistentieControleKlantenQuickReport {
public:
    TConsistentieControleKlantenQuickReport();
    void ZetLijst(const QList<klantcontrole::Klant> &lijst);

    report::Report QuickRep;

private:
    report::ListCursor m_lijst;
    QString m_bedrijfsNaam;
};

class TConstitentieControleLUMKlantenForm
    : public hfd::Venster<TConstitentieControleLUMKlantenForm, controls::Form> {
    Q_OBJECT
public:
    explicit TConstitentieControleLUMKlantenForm(QWidget *owner = nullptr);
    ~TConstitentieControleLUMKlantenForm() override;

    QRadioButton *NietBijwerkenRadioButton;
    QRadioButton *BijwerkenRadioButton;
    QRadioButton *SchermRadioButton;
    QRadioButton *PrinterRadioButton;
    QProgressBar *VoortgangProgressBar;
    QPushButton *StartBitBtn;
    QPushButton *AfsluitenBitBtn;

    std::unique_ptr<db::Database> LumDatabase;
    db::Table *ZarnKlantTable;
    std::unique_ptr<db::Table> LUMKlantTabel;

    // The bookkeeping folder of the company and whether it is there.
    QString LumMap;
    QString LumMapNaam; // LumMap as the messages name it
    bool LumMapBestaat = false;

    void StartBitBtnClick();

protected:
    void formClose() override;

private:
    void sluitLum();
    // Why the bookkeeping customers could not be opened; empty when open.
    QString m_openFout;
};
