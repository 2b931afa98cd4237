#pragma once
// The two twin windows of the mailing export: customers are selected by a
// criterion ("Selectie erbij" / "Selectie eraf"), their numbers kept in a
// list sorted as text, and "Exporteren" writes EXPORT/SELECTIE.TXT under the
// program root for the word processor's mail merge, then opens the chosen
// document in the company's folder:
//  - TAfdrukkenMailingForm, letters: ten columns, the letters folder;
//  - TAfdrukkenEtikettenMailingForm, labels: six columns, the labels folder.
// The rules (criteria, the walk, the file) are in mailingregels.h.

#include "catalogue/mailing/mailingregels.h"
#include "core/vensters/venster.h"
#include "platform/controls/form.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// What both windows share; each states its kind.
class TMailingSelectieForm : public controls::Form {
    Q_OBJECT
public:
    TMailingSelectieForm(QWidget *owner, mailing::Soort soort);
    ~TMailingSelectieForm() override;

    mailing::Soort Soort() const { return m_soort; }
    // The program root and the chosen document (empty until one is chosen).
    QString ProgrammaMap;
    QString Document;
    const mailing::Selectie &Selectie() const { return m_selectie; }

    void SelectieOpComboBoxChange();
    void ErbijBitBtnClick() { selecteer(true); }
    void ErafBitBtnClick() { selecteer(false); }
    void SelectDocumentBitBtnClick();
    void ExportBitBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void selecteer(bool erbij);
    void toonSelectie();
    void zetExporteren();
    QString documentMap() const;

    mailing::Soort m_soort;
    mailing::Selectie m_selectie;
    QComboBox *m_selectieOp = nullptr;
    QLineEdit *m_van = nullptr;
    QLineEdit *m_totEnMet = nullptr;
    QLineEdit *m_omschrijving = nullptr;
    QLineEdit *m_geselecteerd = nullptr;
    QListWidget *m_lijst = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QPushButton *m_exporteren = nullptr;
    QPushButton *m_document = nullptr;
    bool m_getoond = false;
};

// "Afdrukken van een mailing voor klanten".
class TAfdrukkenMailingForm : public hfd::Venster<TAfdrukkenMailingForm, TMailingSelectieForm> {
    Q_OBJECT
public:
    explicit TAfdrukkenMailingForm(QWidget *owner = nullptr);
};

// "Afdrukken van de etiketten voor een mailing".
class TAfdrukkenEtikettenMailingForm
    : public hfd::Venster<TAfdrukkenEtikettenMailingForm, TMailingSelectieForm> {
    Q_OBJECT
public:
    explicit TAfdrukkenEtikettenMailingForm(QWidget *owner = nullptr);
};
