#pragma once
// "Fakturering": where the periodic invoicing run starts. The user sets the
// customer and order ranges, the cutoff and the invoice date, a run kind and
// an invoice kind, and presses "Uitvoeren": the window checks the input,
// warns about orders still in status 1, and runs each chosen invoice kind
// (week, per order, per article) through the walks of FaktuurLoop, printing
// each filled work table with its layout, or processes and cleans up the
// printed invoices through VerwerkLoop.
//
// Order entry drives the same window hidden for a cash order
// (FaktureringsDienst, installed by InstalleerKontanteFakturering).

#include "core/vensters/venster.h"
#include "invoicing/faktuurloop.h"
#include "invoicing/soortverwerking.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TOntwerpFaktuurForm;
class TOntwerpVerzamelPerArtikelFaktuurForm;
class TOntwerpVerzamelPerOrderFaktuurForm;
class TOntwerpWeekFaktuurForm;

namespace controls { class DatePair; }
namespace invoicing {
class BoekhoudKoppeling;
class VerwerkLoop;
} // namespace invoicing

// "Uitvoer naar...": screen or printer for copies. "&Ok" ends it with mrOk
// and the choice; Esc and the close button leave the choice unmade
// (mrCancel), and the copies are not made.
class TUitvoerKeuzeForm : public controls::Form {
    Q_OBJECT
public:
    explicit TUitvoerKeuzeForm(QWidget *owner = nullptr);
    QRadioButton *SchermRadioButton;
    QRadioButton *PrinterRadioButton;
    QPushButton *OkButton;
    bool NaarScherm = true;

protected:
    bool formKeyDown(QKeyEvent *event) override;
};

class TFaktureringForm : public hfd::Venster<TFaktureringForm, controls::Form> {
    Q_OBJECT
public:
    explicit TFaktureringForm(QWidget *owner = nullptr);
    ~TFaktureringForm() override;

    QLineEdit *DebiteurVanEdit;
    QLineEdit *DebiteurTotEnMetEdit;
    QLineEdit *OrdernummerVanEdit;
    QLineEdit *OrdernummerTotEnMetEdit;
    controls::DatePair *FakturerenTotEnMet;
    controls::DatePair *Faktuurdatum;
    QLineEdit *PeriodeEdit;
    QLineEdit *WeekEdit;
    QComboBox *SoortVerwerkingComboBox;
    QComboBox *FaktuurtypeComboBox;
    QCheckBox *OpschonenCheckBox;
    QLabel *OpschonenLabel;
    QLabel *LumConnectionLabel;
    QPushButton *VerwerkenBitBtn;
    QPushButton *AfsluitenBitBtn;
    QLabel *ArtikelText;
    QPlainTextEdit *ProcessMemo;
    QProgressBar *ProgressBar;

    std::unique_ptr<TOntwerpWeekFaktuurForm> OntwerpWeekFaktuurForm;
    std::unique_ptr<TOntwerpVerzamelPerOrderFaktuurForm> OntwerpVerzamelPerOrderFaktuurForm;
    std::unique_ptr<TOntwerpVerzamelPerArtikelFaktuurForm> OntwerpVerzamelPerArtikelFaktuurForm;

    bool TekstRegelsAfdrukken = false;
    QString VuilafvoerkostenPercentage = QStringLiteral("2,75");
    bool BoekhoudKoppelingActief = false;
    invoicing::ConceptTeller Concept;
    bool AfdrukNaarScherm = true;

    // The run ("Uitvoeren").
    void VerwerkenBitBtnClick();

private:
    // The controls, from the kit's rows: the selection and the function
    // panel side by side, the memo and the progress bar below.
    void BouwBesturing();
    // Creation: the settings, the company constants and the bookkeeping
    // link, the dates, the layouts, the walks.
    void Maak();
    // The ranges and the cutoff, or none after the refusal of the first
    // field that is wrong (told, with the focus on it).
    std::optional<invoicing::FaktuurSelectie> LeesSelectie();
    // The run kind over the invoice kinds, as its rule says.
    void Voer(invoicing::Verwerking soort, const QList<invoicing::FaktuurSoort> &soorten);
    // The orders of the kinds still in status 1, in the memo; false when
    // the user does not go on.
    bool ControleerIngevoerdeOrders(const QList<invoicing::FaktuurSoort> &soorten);
    // "Uitvoer naar...": false when the choice was left unmade.
    bool KiesUitvoer();
    void SoortVerwerkingComboBoxChange();
    void Regel(const QString &tekst);
    void Afdrukken(invoicing::FaktuurSoort soort);
    void KopieMaken(invoicing::FaktuurSoort soort, int status, bool naarScherm);
    // Prints or shows the kind's filled work table; false with the reason.
    bool Druk(invoicing::FaktuurSoort soort, bool naarScherm, QString *fout);
    TOntwerpFaktuurForm &Ontwerp(invoicing::FaktuurSoort soort);
    // Runs the run's work; its failure, whatever it is and wherever it
    // comes, is shown (each walk is rolled back on it: nothing of it was
    // changed) and ends the run.
    void MetFoutmelding(const std::function<void()> &routine);
    // Hands the processed orders waiting in the outbox to the bookkeeping
    // program while the link is active; a failure is told in the memo.
    void OverboekenNaarLum();

    std::unique_ptr<invoicing::BoekhoudKoppeling> m_koppeling;
    std::unique_ptr<invoicing::FaktuurLoop> m_loop;
    std::unique_ptr<invoicing::VerwerkLoop> m_verwerk;
};
